// Start-up of the program in-process: the window, its fields and timers, and the creation wait.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <glibmm/main.h>
#include <gdkmm/window.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "FixtureServer.h"
#include "Main.h"
#include "Program.h"
#include "XDisplay.h"
#include "ui/MessageBox.h"

using testing_support::FixtureServer;

namespace {

// Bright red, so that any pixel of the page showing through the window is easy to spot.
const char* const kRedPage =
    "<!DOCTYPE html><html><body style='margin:0;background:#ff0000'>"
    "<div style='width:900px;height:900px'></div></body></html>";

struct Observed {
  std::string cif;
  std::string initialCif;
  bool timer2 = false;
  int x = 0, y = 0, clientWidth = 0, clientHeight = 0;
  int allocatedHeight = 0;
  std::set<std::string> cifTextsDrawn;
  bool image2Visible = true;
  int redPixels = -1;
};

// Runs the program with `args`, looks at the shown window once it has settled, then closes it.
Observed RunAndObserve(const std::vector<std::string>& args) {
  std::vector<std::string> storage{"pelvorik"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  Observed seen;
  const int status = RunPelvorik(static_cast<int>(argv.size()), argv.data(), [&](TMainForm& form) {
    form.CIF.signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
          seen.cifTextsDrawn.insert(form.CIF.get_text());
          return false;
        },
        false);
    Glib::signal_timeout().connect_once(
        [&] {
          seen.cif = form.CIF.get_text();
          seen.initialCif = form.FInitialCIF;
          seen.timer2 = form.Timer2.Enabled();
          form.get_window()->get_origin(seen.x, seen.y);
          seen.clientWidth = form.get_allocated_width();
          seen.clientHeight = form.get_allocated_height();
          seen.image2Visible = form.Image2.get_visible();
          testing_support::XDisplay display;
          auto pixels = display.Grab(seen.x, seen.y, seen.clientWidth, seen.clientHeight);
          seen.redPixels = 0;
          for (auto rgb : pixels.rgb) seen.redPixels += rgb == 0xFF0000;
          form.hide();
        },
        600);
  });
  EXPECT_EQ(status, 0);
  return seen;
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Add("/agenticod.html", kRedPage);
    setenv("PELVORIK_HOST", server_.Host().c_str(), 1);
    ui::SetMessageHook([this](const ui::MessageRecord& m) { messages_.push_back(m); });
  }
  void TearDown() override { ui::SetMessageHook({}); }

  FixtureServer server_;
  std::vector<ui::MessageRecord> messages_;
};

TEST_F(Startup, ShowsTheShrunkWindowWithTheFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string cif;
  };
  for (const Case& c : std::vector<Case>{{{}, ""}, {{"123"}, "123"}, {{"123", "456"}, "123"}}) {
    SCOPED_TRACE(c.cif);
    const Observed seen = RunAndObserve(c.args);
    EXPECT_EQ(seen.cif, c.cif);
    EXPECT_EQ(seen.initialCif, c.cif);
    EXPECT_EQ(seen.cifTextsDrawn.count("000000000"), 0u);
    EXPECT_TRUE(seen.timer2);
    EXPECT_EQ(seen.x, 254);
    EXPECT_EQ(seen.y, 48);
    EXPECT_EQ(seen.clientWidth, 552);
    EXPECT_EQ(seen.clientHeight, 66);
    EXPECT_FALSE(seen.image2Visible);
    EXPECT_EQ(seen.redPixels, 0);
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Startup, AHostThatNeverAnswersEndsTheWaitWithAClearMessage) {
  // Accepts connections (the kernel does, through the backlog) but never answers them.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  setenv("PELVORIK_HOST", host.c_str(), 1);
  setenv("PELVORIK_LOAD_TIMEOUT_MS", "1500", 1);

  const Observed seen = RunAndObserve({"123"});
  unsetenv("PELVORIK_LOAD_TIMEOUT_MS");
  close(listener);

  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, "Tarvendo");
  EXPECT_EQ(messages_[0].icon, ui::Icon::Error);
  EXPECT_EQ(messages_[0].text, "The page http://" + host +
                                   "/agenticod.html?pagina=domenii did not load within 1.5 seconds.");
  // The window came up all the same, with the fiscal code, ready for the user.
  EXPECT_EQ(seen.cif, "123");
  EXPECT_TRUE(seen.timer2);
}

}  // namespace

// Start-up of the program in-process: the window, its fields and timers, and the creation wait.
#include <gdkmm/window.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "FixtureServer.h"
#include "LoopbackListener.h"
#include "Main.h"
#include "Program.h"
#include "TlsServer.h"
#include "XDisplay.h"
#include "ui/MessageBox.h"

using testing_support::FixtureServer;

namespace {

// Bright red, so that any pixel of the page showing through the window is easy to spot.
const char* const kRedPage =
    "<!DOCTYPE html><html><body style='margin:0;background:#ff0000'>"
    "<div style='width:900px;height:900px'></div></body></html>";

// What one run of the program showed. The defaults for timer2, image2Visible and redPixels are the
// opposite of what the tests here expect, so a run whose timed observation did not happen cannot
// pass as a good one.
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

// Runs `what` `ms` after the window's start-up is over (the lookup page interactive or its
// failure told).
void AfterStartup(TMainForm& form, int ms, std::function<void()> what) {
  Glib::signal_timeout().connect(
      [&form, ms, what = std::move(what)] {
        if (!form.Started()) return true;
        Glib::signal_timeout().connect_once(what, ms);
        return false;
      },
      2);
}

// Runs the program with `args` and `settings`, looks at the shown window once it has settled,
// then closes it.
Observed RunAndObserve(const std::vector<std::string>& args, const Settings& settings) {
  std::vector<std::string> storage{"pelvorik"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  Observed seen;
  const int status =
      RunPelvorik(static_cast<int>(argv.size()), argv.data(), settings, [&](TMainForm& form) {
        form.CIF.signal_draw().connect(
            [&](const Cairo::RefPtr<Cairo::Context>&) {
              seen.cifTextsDrawn.insert(form.CIF.get_text());
              return false;
            },
            false);
        AfterStartup(form, 600, [&] {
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
        });
      });
  EXPECT_EQ(status, 0);
  return seen;
}

// Gives each test a server with the red page, settings that point at it, and a record of the
// messages the program raises. Tests that need another site overwrite settings_.site before the
// run.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Add("/agenticod.html", kRedPage);
    settings_.site = server_.Url("");
    ui::SetMessageHook([this](const ui::MessageRecord& m) { messages_.push_back(m); });
  }
  // The hook holds this fixture's address, so it is replaced before the fixture is destroyed; a
  // message raised later would otherwise write to a dead vector.
  void TearDown() override { ui::SetMessageHook({}); }

  FixtureServer server_;
  Settings settings_;
  // Grows across runs within one test, so a test that runs the program repeatedly must clear it or
  // expect the total.
  std::vector<ui::MessageRecord> messages_;
};

TEST_F(Startup, ShowsTheShrunkWindowWithTheFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string cif;
  };
  // Bytes that are not UTF-8 arrive as U+FFFD, one for each; valid text is kept as it is.
  for (const Case& c :
       std::vector<Case>{{{}, ""},
                         {{"123"}, "123"},
                         {{"123", "456"}, "123"},
                         {{"12\xFF\xC3(34\xC8\x98"}, "12\xEF\xBF\xBD\xEF\xBF\xBD(34\xC8\x98"}}) {
    SCOPED_TRACE(c.cif);
    const Observed seen = RunAndObserve(c.args, settings_);
    // In the last case FF can never occur in UTF-8, and C3 opens a two-byte sequence that "(" does
    // not continue, so each becomes EF BF BD. "(34" stays, and C8 98 is a valid pair and is kept.
    EXPECT_EQ(seen.cif, c.cif);
    EXPECT_EQ(seen.initialCif, c.cif);
    // The final text alone would not reveal this: the set covers the draws since the callback, so
    // a value replaced before the 600 ms are up is caught too.
    EXPECT_EQ(seen.cifTextsDrawn.count("000000000"), 0u);
    EXPECT_TRUE(seen.timer2);
    EXPECT_EQ(seen.x, 254);
    EXPECT_EQ(seen.y, 48);
    // One pixel more each way than Panel1, which LaysOutEveryControl expects at 551 by 65.
    EXPECT_EQ(seen.clientWidth, 552);
    EXPECT_EQ(seen.clientHeight, 66);
    EXPECT_FALSE(seen.image2Visible);
    EXPECT_EQ(seen.redPixels, 0);
  }
  // Nothing clears messages_ in the loop, so this covers the four runs together.
  EXPECT_TRUE(messages_.empty());
}

// Every control where the window's layout puts it, with its caption, visibility and state.
TEST_F(Startup, LaysOutEveryControl) {
  struct Control {
    const char* name;
    Gtk::Widget& (*widget)(TMainForm&);
    int left, top, width, height;
    const char* caption;
    bool visible, enabled;
  };
  const Control controls[] = {
      {"WebBrowser1", [](TMainForm& f) -> Gtk::Widget& { return f.WebBrowser1.Widget(); }, 213, 4,
       329, 57, nullptr, true, true},
      {"Panel1", [](TMainForm& f) -> Gtk::Widget& { return f.Panel1; }, 0, 0, 551, 65, nullptr,
       true, true},
      {"Image1", [](TMainForm& f) -> Gtk::Widget& { return f.Image1; }, 6, 6, 204, 54, nullptr,
       true, true},
      {"Help", [](TMainForm& f) -> Gtk::Widget& { return f.Help; }, 484, 5, 57, 26, nullptr, true,
       true},
      {"kaptcha", [](TMainForm& f) -> Gtk::Widget& { return f.kaptcha; }, 312, 9, 43, 24, nullptr,
       true, true},
      {"CIF", [](TMainForm& f) -> Gtk::Widget& { return f.CIF; }, 256, 36, 99, 24, nullptr, true,
       true},
      {"bCropKaptcha", [](TMainForm& f) -> Gtk::Widget& { return f.bCropKaptcha; }, 216, 8, 89, 26,
       "Cod de validare", true, true},
      {"Verifica", [](TMainForm& f) -> Gtk::Widget& { return f.Verifica; }, 360, 5, 113, 26,
       "Verifica", true, false},
      {"NewButton", [](TMainForm& f) -> Gtk::Widget& { return f.NewButton; }, 360, 33, 113, 27,
       "Incearca cod fiscal", true, false},
      {"Panel2", [](TMainForm& f) -> Gtk::Widget& { return f.Panel2; }, 216, 36, 33, 25, nullptr,
       true, true},
  };
  struct Hidden {
    Gtk::Button TMainForm::*button;
    const char* caption;
  };
  const Hidden hidden[] = {
      {&TMainForm::Button1, "find dialog"}, {&TMainForm::Button2, "show forms"},
      {&TMainForm::Button3, "read"},        {&TMainForm::Button4, "write"},
      {&TMainForm::Button6, "Button6"},     {&TMainForm::BitBtn1, "Get kaptcha"},
      {&TMainForm::Button7, "Button7"},     {&TMainForm::Button8, "Afiseaza"}};
  std::vector<char*> argv{const_cast<char*>("pelvorik")};
  RunPelvorik(1, argv.data(), settings_, [&](TMainForm& form) {
    EXPECT_EQ(form.Timer1.Interval(), 2000);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer2.Interval(), 2000);
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_EQ(form.Timer3.Interval(), 1000);
    EXPECT_TRUE(form.Timer3.Enabled());
    EXPECT_EQ(form.get_title(), "Tarvendo");
    EXPECT_FALSE(form.get_resizable());
    AfterStartup(form, 300, [&] {
      for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        Gtk::Widget& widget = c.widget(form);
        int x = -1, y = -1;
        Gtk::Widget& parent = &widget == &form.WebBrowser1.Widget() || &widget == &form.Panel1
                                  ? static_cast<Gtk::Widget&>(form)
                                  : form.Panel1;
        widget.translate_coordinates(parent, 0, 0, x, y);
        EXPECT_EQ(x, c.left);
        EXPECT_EQ(y, c.top);
        EXPECT_EQ(widget.get_allocated_width(), c.width);
        EXPECT_EQ(widget.get_allocated_height(), c.height);
        EXPECT_EQ(widget.get_visible(), c.visible);
        EXPECT_EQ(widget.get_sensitive(), c.enabled);
        if (c.caption) {
          EXPECT_EQ(static_cast<Gtk::Button&>(widget).get_label(), c.caption);
        }
      }
      for (const Hidden& h : hidden) {
        EXPECT_FALSE((form.*h.button).get_visible()) << h.caption;
        EXPECT_EQ((form.*h.button).get_label(), h.caption);
      }
      EXPECT_FALSE(form.Memo1.get_visible());
      EXPECT_EQ(form.Memo1.Lines(), std::vector<std::string>{"Memo1"});
      // Lit from the start while the page loaded, and still while Timer2 runs.
      EXPECT_TRUE(form.Shape1.get_visible());
      EXPECT_TRUE(form.Timer2.Enabled());
      EXPECT_FALSE(form.Shape2.get_visible());
      EXPECT_EQ(form.kaptcha.get_text(), "");
      EXPECT_FALSE(form.Image1.Picture().Surface());
      form.hide();
    });
  });
}

TEST_F(Startup, AHostThatNeverAnswersEndsTheWaitWithAClearMessage) {
  // Accepts connections (the kernel does, through the backlog) but never answers them.
  const testing_support::LoopbackListener listener;
  // Without a listening socket the connection would be refused at once, and the test would not
  // exercise the time limit.
  ASSERT_TRUE(listener.Listening());
  const std::string host = "127.0.0.1:" + std::to_string(listener.Port());
  settings_.site = "http://" + host;
  // Short enough to keep the test quick, and not a whole second, so the message has to show the
  // fraction: 1500 ms reads as "1.5 seconds".
  settings_.loadTimeout = std::chrono::milliseconds(1500);

  const Observed seen = RunAndObserve({"123"}, settings_);

  // Fatal, because the lines below index the first message.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, "Tarvendo");
  EXPECT_EQ(messages_[0].icon, ui::Icon::Error);
  EXPECT_EQ(messages_[0].text, "The lookup page did not load within 1.5 seconds.");
  // The window came up all the same, with the fiscal code, ready for the user.
  EXPECT_EQ(seen.cif, "123");
  EXPECT_TRUE(seen.timer2);
}

// A setting that cannot be used stops the creation handler where the lookup page's address is
// first needed, with a message naming the variable; the window comes up all the same, at its
// working height as after any failed start.
TEST_F(Startup, AnUnusableSettingIsReportedByTheCreationHandler) {
  struct Case {
    const char* variable;
    const char* value;
    std::string message;
  };
  for (const Case& c : {
           Case{"PELVORIK_SITE", "ftp://127.0.0.1/apps",
                "PELVORIK_SITE cannot be used: its scheme must be http or https."},
           Case{"PELVORIK_LOAD_TIMEOUT_MS", "soon",
                "PELVORIK_LOAD_TIMEOUT_MS cannot be used: it must be a positive whole number of "
                "milliseconds, at most 2147483647."},
       }) {
    SCOPED_TRACE(c.variable);
    // A named string, because the lambda hands out a pointer into it that must stay valid while
    // ReadSettings runs.
    const std::string site = server_.Url("");
    // Plays the environment, with null for an unset variable. The case's variable is tested first,
    // so its bad value wins over the good site; in the timeout case the site stays usable, leaving
    // one bad setting at a time.
    const Settings settings = ReadSettings([&](const char* name) -> const char* {
      if (std::string(name) == c.variable) return c.value;
      return std::string(name) == "PELVORIK_SITE" ? site.c_str() : nullptr;
    });
    // Drops the previous case's message, so the count of one below belongs to this run.
    messages_.clear();
    const Observed seen = RunAndObserve({"123"}, settings);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, c.message);
    EXPECT_EQ(messages_[0].caption, "Tarvendo");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Error);
    // Nothing loaded; the result box is put away as the start-up wait's failure does.
    EXPECT_FALSE(seen.image2Visible);
    // Taken from the form's constants, so the expectation follows a change to the layout: the full
    // height less that of the hidden result box.
    EXPECT_EQ(seen.clientHeight, TMainForm::kLaidOutClientHeight - TMainForm::kImage2Height);
    EXPECT_EQ(seen.cif, "123");
    EXPECT_TRUE(seen.timer2);
  }
}

// A page over https whose certificate no trusted authority signed is not shown; the user is told
// which page and why, instead of finding a blank.
TEST_F(Startup, AnHttpsPageWithAnUntrustedCertificateIsRefusedWithAMessage) {
  testing_support::TlsServer tls(kRedPage);
  // The site carries a path of its own, and the page name is appended to it, which gives the
  // /apps/agenticod.html address in the expected message.
  settings_.site = tls.Origin() + "/apps";
  const Observed seen = RunAndObserve({"123"}, settings_);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "The page " + tls.Origin() +
                                   "/apps/agenticod.html?pagina=domenii did not load: its "
                                   "certificate was refused (it is not signed by a trusted "
                                   "authority).");
  EXPECT_EQ(messages_[0].icon, ui::Icon::Error);
  EXPECT_TRUE(seen.timer2);
}

}  // namespace

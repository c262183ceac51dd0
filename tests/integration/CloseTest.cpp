// Closing the window ends the program at once with status 0, from inside any wait, a call into
// the page or an open message box, and nothing is shown after it.
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "FixtureServer.h"
#include "LookupScenario.h"
#include "LoopbackListener.h"
#include "XDisplay.h"

using namespace lookup_testing;
using testing_support::ChildProcess;
using testing_support::FixtureServer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kCloseBoundMs = 500;
// The built program's end, measured from outside: the sanitizer build also scans its whole heap
// for leaks as it exits.
#ifdef __SANITIZE_ADDRESS__
constexpr double kExitBoundMs = 2500;
#else
constexpr double kExitBoundMs = kCloseBoundMs;
#endif

const char* const kLookup =
    "<!DOCTYPE html><html><body><form name='search'></form>"
    "<form name='codfiscalForm' method='post' action='/answer.html'><input name='cod'>"
    "<input name='captcha'></form></body></html>";
// Its script thread never comes back once loaded, so every call into it waits.
const char* const kBusyLookup =
    "<!DOCTYPE html><html><body><form></form><form><input name='captcha'></form><script>"
    "addEventListener('load', () => setTimeout(() => { for (;;) {} }, 0));"
    "</script></body></html>";

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `what` from the main loop once, `ms` after now, recording when.
void After(int ms, Clock::time_point& at, std::function<void()> what) {
  Glib::signal_timeout().connect_once(
      [&at, what = std::move(what)] {
        at = Clock::now();
        what();
      },
      ms);
}

// In the program's own process: the window is closed (or SIGTERM arrives, before the window is
// shown) from the main loop while a step waits; the run must come back at once, quietly.
struct Wait {
  const char* name;
  const char* page;
  // Brings the window into the wait; `close` closes it from inside.
  void (*enter)(TMainForm& form, FixtureServer& server, const std::function<void()>& close);
};

const Wait kWaits[] = {
    {"SubmissionWait", kLookup,
     [](TMainForm& form, FixtureServer&, const std::function<void()>& close) {
       ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
       close();
       Click(form.Verifica);
     }},
    {"RetryWait", kLookup,
     [](TMainForm& form, FixtureServer& server, const std::function<void()>& close) {
       server.Stall("/agenticod.html");
       form.NewButton.set_sensitive(true);
       close();
       Click(form.NewButton);
     }},
    {"ScriptCall", kBusyLookup,
     [](TMainForm& form, FixtureServer&, const std::function<void()>& close) {
       // The page's script stops yielding once its load has ended.
       ASSERT_TRUE(WaitFor([&] { return form.WebBrowser1.ReadyState() == 4; }, 6000));
       close();
       Click(form.bCropKaptcha);
     }},
    {"MessageBox", kLookup,
     [](TMainForm& form, FixtureServer&, const std::function<void()>& close) {
       ui::SetMessageHook({});  // the toolkit's own modal box this time
       close();
       Click(form.Help);
     }},
};

void PrintTo(const Wait& wait, std::ostream* out) { *out << wait.name; }

class Close : public ::testing::TestWithParam<Wait> {};

TEST_P(Close, InsideEachWaitEndsTheRunAtOnceAndQuietly) {
  const Wait& c = GetParam();
  FixtureServer server;
  server.Add("/agenticod.html", c.page);
  server.Stall("/answer.html");
  Messages messages;
  Clock::time_point closed{};
  bool returned = false;
  RunScenario(SiteSettings("http://" + server.Host()), {}, [&](TMainForm& form) {
    c.enter(form, server, [&] { After(300, closed, [&form] { form.hide(); }); });
    returned = true;
  });
  ASSERT_NE(closed, Clock::time_point{});
  EXPECT_TRUE(returned);
  EXPECT_LT(MsSince(closed), kCloseBoundMs);
  EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Waits, Close, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// The start-up wait runs with the window up; a signal inside it ends the run before any step.
TEST(Close, ASignalInsideTheStartupWaitEndsTheRunBeforeAnyStep) {
  FixtureServer server;
  server.Stall("/agenticod.html");
  Messages messages;
  Clock::time_point signalled{};
  After(500, signalled, [] { kill(getpid(), SIGTERM); });
  bool stepped = false;
  RunScenario(SiteSettings("http://" + server.Host()), {"12345674"},
              [&](TMainForm&) { stepped = true; });
  ASSERT_NE(signalled, Clock::time_point{});
  EXPECT_LT(MsSince(signalled), kCloseBoundMs);
  EXPECT_FALSE(stepped);
  EXPECT_TRUE(messages.shown.empty());
}

// The built program: closed by the window's close request (as its title bar's button sends it)
// or SIGTERM, it is gone within half a second with status 0, whatever it was doing.
class ProgramClose : public ::testing::Test {
 protected:
  ChildProcess& Start(std::vector<std::string> standinOptions) {
    standinOptions.insert(standinOptions.begin(), {"--port", "0", "--print-posts"});
    standin_ = std::make_unique<ChildProcess>(STANDIN_PATH, standinOptions);
    return StartOn(testing_support::StartStandin(*standin_));
  }
  // The program on the site at `host`.
  ChildProcess& StartOn(const std::string& host) {
    program_ =
        std::make_unique<ChildProcess>(PELVORIK_PATH, std::vector<std::string>{"12345674"},
                                       std::map<std::string, std::string>{{"PELVORIK_HOST", host}});
    return *program_;
  }
  // The stand-in's next line, which says it received the form.
  void ExpectPosted() {
    EXPECT_TRUE(standin_->ReadLine(20000).starts_with("POST ")) << "no submission came";
  }
  // Exit status, and how long the program took to end after `since`. With `noBox`, the
  // program shows no window but its own meanwhile (a message box would be one).
  void ExpectGoneSoonWithStatusZero(Clock::time_point since, bool noBox = false) {
    int status = -1;
    bool shown = false;
    while ((status = program_->Wait(0)) < 0 && MsSince(since) < 10000) {
      if (noBox && display_.FindWindows("Tarvendo", program_->Pid()).size() > 1) shown = true;
      usleep(10 * 1000);
    }
    const double ms = MsSince(since);
    EXPECT_EQ(status, 0);
    EXPECT_LT(ms, kExitBoundMs);
    EXPECT_FALSE(shown) << "a box came up on the way out";
    std::printf("[ closed   ] %s: %.0f ms\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(), ms);
  }

  testing_support::XDisplay display_;
  std::unique_ptr<ChildProcess> standin_, program_;
};

TEST_F(ProgramClose, WhileAnErrorBoxIsOpen) {
  ChildProcess& program = Start({"--no-captcha", "--answer-fault", "no-content"});
  const testing_support::WindowBox window =
      display_.WaitForWindow("Tarvendo", program.Pid(), 20000);
  ASSERT_TRUE(window);
  // The automatic submission fails and its message box comes up over the window.
  ASSERT_TRUE(
      WaitFor([&] { return display_.FindWindows("Tarvendo", program.Pid()).size() == 2; }, 10000));
  const auto closed = Clock::now();
  display_.Close(window.id);
  ExpectGoneSoonWithStatusZero(closed);
}

TEST_F(ProgramClose, InsideTheSubmissionWait) {
  ChildProcess& program = Start({"--no-captcha", "--answer-fault", "stall"});
  const testing_support::WindowBox window =
      display_.WaitForWindow("Tarvendo", program.Pid(), 20000);
  ASSERT_TRUE(window);
  // The automatic submission starts two seconds after the window is shown.
  ExpectPosted();
  const auto closed = Clock::now();
  display_.Close(window.id);
  ExpectGoneSoonWithStatusZero(closed);
}

// Each of the signals that ask a program to end (a terminal's ^C, its window closing, a
// session's end) ends it as a close does, here inside its start-up wait, the window up: the
// site has taken the connection and never answers.
class ProgramSignal : public ProgramClose, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramSignal, InsideTheStartupWaitEndsTheProgramQuietly) {
  const testing_support::LoopbackListener site;
  ASSERT_TRUE(site.Listening());
  ChildProcess& program = StartOn("127.0.0.1:" + std::to_string(site.Port()));
  ASSERT_TRUE(site.WaitForConnection(20000));
  ASSERT_TRUE(display_.WaitForWindow("Tarvendo", program.Pid(), 20000));
  const auto signalled = Clock::now();
  kill(program.Pid(), GetParam());
  ExpectGoneSoonWithStatusZero(signalled, true);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace

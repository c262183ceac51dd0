// Pages and servers that go against the program, in whole lookups on the real engine: the page
// opens nothing, a page that stops answering is ended, a load that cannot give a page ends with
// its cause, and every fault leaves the way back to a new captcha. One row a page or server.
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LookupScenario.h"
#include "XDisplay.h"
#include "dom/Strings.h"
#include "ui/Dispatch.h"
#include "webkit/PageProcess.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kCif = "12345674";
constexpr int kLimitMs = 1500;  // every page call's limit in these runs
constexpr double kCloseBoundMs = 500;
// The sanitizer build runs everything several times slower, the engine's start above all; the
// bounds to a message are for liveness, so they stretch with it.
#ifdef __SANITIZE_ADDRESS__
constexpr double kSlower = 3;
#else
constexpr double kSlower = 1;
#endif

std::string LookupUrl(const std::string& host) {
  return "http://" + host + "/agenticod.html?pagina=domenii";
}
std::string AnswerUrl(const std::string& host) {
  return "http://" + host + "/agenticod.html?pagina=rezultat";
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

enum class Where {
  kLookup,  // the lookup page at start-up
  kAnswer,  // the answer to the submission
};

struct Row {
  const char* name;
  std::vector<std::string> options;  // of the stand-in
  Where where;
  // The message the user reads, for the stand-in at `host`; empty: the lookup goes on as usual.
  std::string (*message)(const std::string& host);
  // The dialogs' answers that the page's script kept; empty: none to read.
  std::string answers;
  int boundMs;  // from the program's start, or the click on "Verifica", to the message or the
                // captcha or result
  // The site instead of the stand-in (its retry goes to the stand-in, which answers).
  std::string site = {};
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string NoMessage(const std::string&) { return {}; }

// From the start, the window comes up and its captcha step runs two seconds later.
constexpr int kCaptchaBoundMs = 2000 + 2500;
// From the click, the answer loads and its result step runs two seconds later.
constexpr int kResultBoundMs = 2000 + 2000;

const Row kRows[] = {
    {"PrintOnLoad",
     {"--lookup-script", "print"},
     Where::kLookup,
     NoMessage,
     "printed",
     kCaptchaBoundMs},
    {"AlertOnLoad",
     {"--lookup-script", "alert"},
     Where::kLookup,
     NoMessage,
     "alert undefined",
     kCaptchaBoundMs},
    {"ConfirmOnLoad",
     {"--lookup-script", "confirm"},
     Where::kLookup,
     NoMessage,
     "confirm false",
     kCaptchaBoundMs},
    {"PromptOnLoad",
     {"--lookup-script", "prompt"},
     Where::kLookup,
     NoMessage,
     "prompt null",
     kCaptchaBoundMs},
    {"PrintInTheAnswer",
     {"--answer-script", "print"},
     Where::kAnswer,
     NoMessage,
     "printed",
     kResultBoundMs},
    {"AlertInTheAnswer",
     {"--answer-script", "alert"},
     Where::kAnswer,
     NoMessage,
     "alert undefined",
     kResultBoundMs},
    {"ConfirmInTheAnswer",
     {"--answer-script", "confirm"},
     Where::kAnswer,
     NoMessage,
     "confirm false",
     kResultBoundMs},
    {"PromptInTheAnswer",
     {"--answer-script", "prompt"},
     Where::kAnswer,
     NoMessage,
     "prompt null",
     kResultBoundMs},
    // The submission leaves the lookup page, the retry the answer.
    {"BeforeUnloadOnTheLookupPage",
     {"--lookup-script", "beforeunload"},
     Where::kAnswer,
     NoMessage,
     "",
     kResultBoundMs},
    {"BeforeUnloadInTheAnswer",
     {"--answer-script", "beforeunload"},
     Where::kAnswer,
     NoMessage,
     "asks",
     kResultBoundMs},
    {"BusyLoopOnLoad",
     {"--lookup-script", "busy", "--faults-once"},
     Where::kLookup,
     [](const std::string&) {
       return std::string(
           "The page stopped answering: a call into it took longer than 1.5 "
           "seconds, so it was ended.");
     },
     "",
     kCaptchaBoundMs + kLimitMs},
    {"BusyLoopInTheAnswer",
     {"--answer-script", "busy"},
     Where::kAnswer,
     [](const std::string&) {
       return std::string(
           "The page stopped answering: a call into it took longer than 1.5 "
           "seconds, so it was ended.");
     },
     "",
     kResultBoundMs + kLimitMs},
    {"AskedForAPasswordOnLoad",
     {"--lookup-fault", "auth", "--faults-once"},
     Where::kLookup,
     [](const std::string& host) {
       return "The page " + LookupUrl(host) +
              " did not load: the server asks for a user name and password (HTTP 401).";
     },
     "",
     1000},
    {"AskedForAPasswordInTheAnswer",
     {"--answer-fault", "auth"},
     Where::kAnswer,
     [](const std::string& host) {
       return "The page " + AnswerUrl(host) +
              " did not load: the server asks for a user name and password (HTTP 401).";
     },
     "",
     1000},
    {"BlockedPort",
     {},
     Where::kLookup,
     [](const std::string&) {
       return "The page " + LookupUrl("127.0.0.1:9") +
              " did not load: the browser does not connect to port 9, which is kept for other "
              "services.";
     },
     "",
     1000,
     "http://127.0.0.1:9"},
    {"RedirectToAnotherSchemeOnLoad",
     {"--lookup-fault", "redirect", "--redirect-to", "mailto:info@example.ro", "--faults-once"},
     Where::kLookup,
     [](const std::string& host) {
       return "The page " + LookupUrl(host) +
              " did not load: it was sent on to mailto:info@example.ro, an address the program "
              "does not open.";
     },
     "",
     1000},
    {"RedirectToAnotherSchemeInTheAnswer",
     {"--answer-fault", "redirect", "--redirect-to", "data:text/html,raspuns"},
     Where::kAnswer,
     [](const std::string& host) {
       return "The page " + AnswerUrl(host) +
              " did not load: it was sent on to data:text/html,raspuns, an address the program "
              "does not open.";
     },
     "",
     1000},
    // Where the site sent the browser never reaches the program: the engine ends its page
    // process as the redirect arrives. What is known is said, and the retry starts a new one.
    {"RedirectToAFileOnLoad",
     {"--lookup-fault", "redirect", "--faults-once"},
     Where::kLookup,
     [](const std::string& host) {
       return "The page " + LookupUrl(host) +
              " did not load: the browser ended its load and its renderer, as it does when a "
              "site sends it on to a file on this computer.";
     },
     "",
     1000},
    {"RedirectToAFileInTheAnswer",
     {"--answer-fault", "redirect"},
     Where::kAnswer,
     [](const std::string& host) {
       return "The page " + AnswerUrl(host) +
              " did not load: the browser ended its load and its renderer, as it does when a "
              "site sends it on to a file on this computer.";
     },
     "",
     1000},
};

// The field "answers" of the page's form "dialogs"; empty when it has none.
std::string DialogAnswers(TMainForm& form) {
  const NameList forms = ListFormNames(dom::As<dom::Document>(form.WebBrowser1.Document()));
  const auto at = std::find(forms.begin(), forms.end(), "dialogs");
  if (at == forms.end()) return {};
  std::string value;
  form.ReadFieldValue(static_cast<std::int32_t>(at - forms.begin()), "answers", value);
  return value;
}

// Every window of the process that is on screen: the program's only, whatever the page did.
int ShownWindows() {
  int shown = 0;
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_mapped()) ++shown;
  return shown;
}

std::set<long> PageProcesses() {
  std::set<long> pids;
  for (const long pid : webkit::PageProcessIds()) pids.insert(pid);
  return pids;
}

class DeadEnd : public ::testing::TestWithParam<Row> {};

TEST_P(DeadEnd, EndsWithItsMessageInTimeAndTheRetryBringsTheCaptchaBack) {
  const Row& row = GetParam();
  StandinProcess standin(STANDIN_PATH, row.options);
  const std::string host = row.site.empty() ? standin.Host() : row.site.substr(7);
  Settings settings = SiteSettings(row.site.empty() ? "http://" + host : row.site);
  // Only the page calls are held to the short limit, which the rows of pages that stop
  // answering measure. A load waits as long as by default: on a loaded machine a page process
  // newly started (at start-up, and at the retry after one was ended) can take more than the
  // short limit to load a page, and its message would come on top of the row's.
  settings.scriptTimeout = std::chrono::milliseconds(kLimitMs);
  const std::string expected = row.message(host);
  Reports reports;
  Clock::time_point from{}, reached{}, bodyEnd{};
  std::set<long> pagesBefore;
  sigc::connection stamp = StampWhenTheWindowExists(from);
  RunScenario(settings, {kCif}, [&](TMainForm& form) {
    // However the body ends, the close is timed from there.
    struct Ended {
      Clock::time_point& at;
      ~Ended() { at = Clock::now(); }
    } bodyEnds{bodyEnd};
    const auto faultOrGoal = [&] {
      if (!reports.shown.empty()) return true;
      return row.where == Where::kLookup ? form.Verifica.get_sensitive() && !form.Timer2.Enabled()
                                         : form.Image2.get_visible();
    };
    if (row.where == Where::kAnswer) {
      ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); },
                          static_cast<int>(kCaptchaBoundMs * kSlower)));
      ASSERT_TRUE(reports.shown.empty()) << reports.shown[0].text;
      form.kaptcha.set_text(kStandinCode);
      pagesBefore = PageProcesses();
      from = Clock::now();
      Click(form.Verifica);
    }
    ASSERT_TRUE(WaitFor(faultOrGoal, static_cast<int>(row.boundMs * kSlower) + 1000));
    reached = Clock::now();
    EXPECT_EQ(ShownWindows(), 1);
    if (expected.empty()) {
      ASSERT_TRUE(reports.shown.empty()) << reports.shown[0].text;
      EXPECT_TRUE(row.where == Where::kLookup ? form.Image1.get_visible()
                                              : form.Image2.get_visible());
      if (!row.answers.empty()) {
        EXPECT_EQ(DialogAnswers(form), row.answers);
      }
      if (row.where == Where::kLookup) {
        // The page that asked is submitted and answered as any other.
        form.kaptcha.set_text(kStandinCode);
        Click(form.Verifica);
        EXPECT_TRUE(WaitFor([&] { return form.Image2.get_visible(); },
                            static_cast<int>(kResultBoundMs * kSlower)));
      }
    } else {
      // What it failed on is not taken for a page: nothing submitted, no result shown.
      // Time is what this checks: no submission or result comes late.
      WaitFor([] { return false; }, 300);
      EXPECT_FALSE(form.Image2.get_visible());
      EXPECT_FALSE(form.Timer1.Enabled());
      EXPECT_TRUE(form.NewButton.get_sensitive());
    }
    // Nothing is pending any more once the automatic step has come and gone, and the lamps
    // say so within a second.
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 2500));
    if (!form.Timer1.Enabled()) {
      // Time is what this checks: the lamps must be off after the one second they are given.
      WaitFor([] { return false; }, 1100);
      EXPECT_FALSE(form.Shape1.get_visible());
      EXPECT_FALSE(form.Shape2.get_visible());
    }
    if (row.where == Where::kAnswer && !expected.empty() && !pagesBefore.empty()) {
      // A page that stopped answering is ended; a load that failed keeps the page it had.
      const std::set<long> pagesNow = PageProcesses();
      const bool ended = pagesNow.count(*pagesBefore.begin()) == 0;
      const std::string name = row.name;
      EXPECT_EQ(ended, name.starts_with("Busy") || name.starts_with("RedirectToAFile"))
          << "page process";
    }
    // The retry brings a new captcha; a site that cannot answer is replaced by one that does.
    if (!row.site.empty()) form.GetSettings().site = "http://" + standin.Host();
    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 3000));
    Click(form.NewButton);
    EXPECT_TRUE(form.Verifica.get_sensitive());
    EXPECT_TRUE(form.bCropKaptcha.get_visible());
    EXPECT_TRUE(form.Image1.get_visible());
    EXPECT_TRUE(form.CIF.get_sensitive());
    EXPECT_EQ(ShownWindows(), 1);
  });
  const double closeMs = MsBetween(bodyEnd, Clock::now());
  stamp.disconnect();
  ASSERT_NE(reached, Clock::time_point{});
  if (expected.empty()) {
    EXPECT_TRUE(reports.shown.empty()) << reports.shown[0].text;
  } else {
    ASSERT_EQ(reports.shown.size(), 1u) << "the messages:" << reports.Texts();
    EXPECT_EQ(reports.shown[0].text, expected);
  }
  const double ms = MsBetween(from, reports.shown.empty() ? reached : reports.shown[0].at);
  EXPECT_LT(ms, row.boundMs * kSlower);
  EXPECT_LT(closeMs, kCloseBoundMs);
  std::printf("[ row      ] %-30s %6.0f ms  close %4.0f ms  %s\n", row.name, ms, closeMs,
              reports.shown.empty() ? "(no message)" : reports.shown[0].text.c_str());
}

INSTANTIATE_TEST_SUITE_P(Pages, DeadEnd, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// The timer's step on a page whose script never yields: a click that comes while the step
// waits for the page runs once that one call has run out of its limit, and the page is ended
// then, so no later tick holds a click again.
TEST(DeadEndClick, IsHeldNoLongerThanOneCallsLimit) {
  StandinProcess standin(STANDIN_PATH, {"--lookup-script", "busy"});
  Settings settings = SiteSettings("http://" + standin.Host());
  settings.scriptTimeout = std::chrono::milliseconds(kLimitMs);
  Messages messages;
  std::vector<Clock::time_point> helped;
  RunScenario(settings, {kCif}, [&](TMainForm& form) {
    form.Help.signal_clicked().connect([&] { helped.push_back(Clock::now()); }, false);
    // A click as soon as the step's first call into the page is under way.
    Clock::time_point clicked{};
    Glib::signal_timeout().connect(
        [&] {
          if (!ui::InCall()) return true;
          clicked = Clock::now();
          Click(form.Help);
          return false;
        },
        1);
    ASSERT_TRUE(WaitFor(
        [&] { return !messages.shown.empty() && messages.shown.back().icon == ui::Icon::None; },
        static_cast<int>(kCaptchaBoundMs * kSlower) + kLimitMs + 1000));
    ASSERT_NE(clicked, Clock::time_point{});
    const double held = MsBetween(clicked, Clock::now());
    EXPECT_LT(held, kLimitMs + 500 * kSlower);
    // The next tick finds no page to wait for: a click now runs at once.
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 3000));
    const std::size_t shown = messages.shown.size();
    const auto again = Clock::now();
    Click(form.Help);
    EXPECT_EQ(messages.shown.size(), shown + 1);
    EXPECT_LT(MsBetween(again, Clock::now()), 100);
    std::printf("[ held     ] %.0f ms (limit %d ms)\n", held, kLimitMs);
  });
  ASSERT_GE(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, ui::Icon::Error);
}

// The built program, while a dialog or print window would be up over its window: SIGTERM ends
// it within half a second with status 0, and it shows no window but its own.
class SignalWhileAPageAsks : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::XDisplay display_;
};

TEST_P(SignalWhileAPageAsks, EndsTheProgramAtOnce) {
  testing_support::ChildProcess standin(STANDIN_PATH,
                                        {"--port", "0", "--lookup-script", GetParam()});
  const std::string host = testing_support::StartStandin(standin);
  testing_support::ChildProcess program(PELVORIK_PATH, {kCif}, {{"PELVORIK_HOST", host}});
  ASSERT_TRUE(display_.WaitForWindow("Tarvendo", program.Pid(), 20000));
  // The captcha step has run on the page that asked.
  usleep(3000 * 1000);
  EXPECT_EQ(display_.FindWindows("Tarvendo", program.Pid()).size(), 1u);
  const auto signalled = Clock::now();
  kill(program.Pid(), SIGTERM);
  const int status = program.Wait(10000);
  const double ms = MsBetween(signalled, Clock::now());
  EXPECT_EQ(status, 0);
#ifdef __SANITIZE_ADDRESS__
  EXPECT_LT(ms, 2500);  // the sanitizer build also scans its heap for leaks as it exits
#else
  EXPECT_LT(ms, kCloseBoundMs);
#endif
  std::printf("[ signal   ] %-12s %4.0f ms\n", GetParam(), ms);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SignalWhileAPageAsks,
                         ::testing::Values("print", "alert", "confirm", "prompt", "busy"));

}  // namespace

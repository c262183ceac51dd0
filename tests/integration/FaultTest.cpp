// Engine and network faults in whole lookups against the stand-in site: every wait ends with a
// message that says what happened, in time, and the retry is the way back.
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "FirstLoadStart.h"
#include "FixtureServer.h"
#include "LookupScenario.h"
#include "LoopbackListener.h"
#include "WebUtils.h"
#include "dom/Interfaces.h"
#include "dom/Strings.h"
#include "own/GLib.h"
#include "ui/Dispatch.h"
#include "webkit/PageProcess.h"

using namespace lookup_testing;
using Clock = std::chrono::steady_clock;
using testing_support::RefusedPort;

namespace {

const std::string& kCode = kStandinCode;
const std::string kCif = "12345674";

using Shown = Reports::Shown;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string AnswerUrl(const std::string& host) {
  return "http://" + host + "/agenticod.html?pagina=rezultat";
}
std::string LookupUrl(const std::string& host) {
  return "http://" + host + "/agenticod.html?pagina=domenii";
}

void ExpectTheCaptchaComesBack(TMainForm& form) {
  ASSERT_TRUE(form.NewButton.get_sensitive());
  Click(form.NewButton);
  EXPECT_TRUE(form.Verifica.get_sensitive());
  EXPECT_TRUE(form.bCropKaptcha.get_visible());
  EXPECT_TRUE(form.Image1.get_visible());
  EXPECT_TRUE(form.CIF.get_sensitive());
}

// The faults a lookup can meet, one run each. `message` is what the user reads;
// where the cause is the engine's own wording only the part before it is fixed.
struct Fault {
  const char* name;
  std::vector<std::string> options;  // of the stand-in
  bool atStartup;                    // the lookup page fails, else the submission's answer
  bool refused;                      // nothing listens at the site's address
  std::string (*message)(const std::string& host);
  bool engineCause;
  int boundMs;  // from the click (or the lookup page's first load) to the message
};

const Fault kFaults[] = {
    {"answered 204",
     {"--answer-fault", "no-content"},
     false,
     false,
     [](const std::string& h) {
       return "The page " + AnswerUrl(h) + " did not load: the server sent no content (HTTP 204).";
     },
     false,
     1000},
    {"answered as an attachment",
     {"--answer-fault", "attachment"},
     false,
     false,
     [](const std::string& h) {
       return "The page " + AnswerUrl(h) +
              " did not load: the server sent a file to download, which is not saved.";
     },
     false,
     1000},
    {"target=_blank",
     {"--form-target", "_blank"},
     false,
     false,
     [](const std::string& h) {
       return "The page " + AnswerUrl(h) +
              " did not load: it is meant for another window or frame.";
     },
     false,
     1000},
    {"stalled answer",
     {"--answer-fault", "stall"},
     false,
     false,
     [](const std::string&) {
       return std::string("The answer page did not load within 1.5 seconds.");
     },
     false,
     1500 + 1000},
    {"connection closed mid-answer",
     {"--answer-fault", "cut"},
     false,
     false,
     [](const std::string& h) { return "The page " + AnswerUrl(h) + " did not load: "; },
     true,
     1000},
    {"lookup page refused",
     {},
     true,
     true,
     [](const std::string& h) { return "The page " + LookupUrl(h) + " did not load: "; },
     true,
     1000},
    {"lookup page never answering",
     {"--lookup-fault", "stall"},
     true,
     false,
     [](const std::string&) {
       return std::string("The lookup page did not load within 1.5 seconds.");
     },
     false,
     1500 + 1000},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class Faults : public ::testing::TestWithParam<Fault> {};

TEST_P(Faults, EachEndsItsWaitWithItsMessageInTimeAndLeavesAWayBack) {
  const Fault& fault = GetParam();
  StandinProcess site(STANDIN_PATH, fault.options);
  const RefusedPort refusing;
  std::string host = site.Host();
  if (fault.refused) host = "127.0.0.1:" + std::to_string(refusing.Port());
  Settings settings = SiteSettings("http://" + host);
  settings.loadTimeout = settings.submitTimeout = std::chrono::milliseconds(1500);
  const std::string expected = fault.message(host);
  Reports reports;
  const testing_support::FirstLoadStart loadStart;
  Clock::time_point from{};
  RunScenario(settings, {kCif}, [&](TMainForm& form) {
    if (fault.atStartup) {
      // The automatic step comes and goes without a second report.
      ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 6000));
      // Without a page there was nothing to submit; the retry is the way back.
      EXPECT_FALSE(form.Timer1.Enabled());
      EXPECT_TRUE(form.NewButton.get_sensitive());
      return;
    }
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    form.kaptcha.set_text(kCode);
    from = Clock::now();
    Click(form.Verifica);
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_FALSE(form.Image2.get_visible());
    ExpectTheCaptchaComesBack(form);
  });
  ASSERT_EQ(reports.shown.size(), 1u);
  if (fault.atStartup) {
    ASSERT_TRUE(loadStart.At()) << "the lookup page's load never began";
    from = *loadStart.At();
  }
  const Shown& report = reports.shown[0];
  if (fault.engineCause) {
    EXPECT_TRUE(report.text.starts_with(expected)) << report.text;
    EXPECT_GT(report.text.size(), expected.size() + 2) << report.text;
  } else {
    EXPECT_EQ(report.text, expected);
  }
  const double ms = MsBetween(from, report.at);
  EXPECT_LT(ms, fault.boundMs);
  // The start-up wait's report comes with the window at its working height.
  if (fault.atStartup) {
    EXPECT_EQ(report.clientHeight, 66);
  }
  std::printf("[ fault    ] %-30s %6.0f ms  %s\n", fault.name, ms, report.text.c_str());
}

std::string FaultName(const ::testing::TestParamInfo<Fault>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(info.param.name)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Lookups, Faults, ::testing::ValuesIn(kFaults), FaultName);

// The targets that name this top-level window itself bring the answer into it, as no target
// does: a whole lookup with each shows its result and no message.
TEST(FormTargets, ThoseOfThisWindowBringTheAnswer) {
  for (const char* target : {"_self", "_top", "_parent", "_TOP"}) {
    SCOPED_TRACE(target);
    StandinProcess site(STANDIN_PATH, {"--form-target", target});
    Reports reports;
    RunScenario(SiteSettings("http://" + site.Host()), {kCif}, [&](TMainForm& form) {
      ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
      form.kaptcha.set_text(kCode);
      Click(form.Verifica);
      ASSERT_TRUE(WaitFor([&] { return form.ShownAnswer().has_value(); }, 10000));
      EXPECT_TRUE(form.Image2.get_visible());
      EXPECT_FALSE(form.ShownAnswer()->fields.empty());
    });
    EXPECT_TRUE(reports.shown.empty()) << reports.shown[0].text;
  }
}

// An address from a site can be as long as it likes; the message names it cut short, on a
// character's end, so that the box stays readable.
TEST(Messages, ALongAddressIsCutShort) {
  const RefusedPort refusing;
  const std::string host = "127.0.0.1:" + std::to_string(refusing.Port());
  const std::string prefix = "/" + std::string(150, 'a') + "/" + std::string(150, 'b');
  const std::string url = "http://" + host + prefix + "/agenticod.html?pagina=domenii";
  Reports reports;
  RunScenario(SiteSettings("http://" + host + prefix), {},
              [&](TMainForm&) { WaitFor([&] { return !reports.shown.empty(); }, 6000); });
  ASSERT_EQ(reports.shown.size(), 1u);
  const std::string& text = reports.shown[0].text;
  const std::string start = "The page ";
  ASSERT_TRUE(text.starts_with(start)) << text;
  EXPECT_EQ(text.find(url), std::string::npos) << text;
  const std::size_t cut = text.find("...", start.size());
  ASSERT_NE(cut, std::string::npos) << text;
  const std::string shown = text.substr(start.size(), cut - start.size());
  EXPECT_TRUE(url.starts_with(shown)) << shown;
  EXPECT_LE(shown.size(), 200u);
  EXPECT_GE(shown.size(), 100u);
}

WebKitWebView* ViewOf(TMainForm& form) { return WEBKIT_WEB_VIEW(form.WebBrowser1.Widget().gobj()); }

// Ends the page's renderer from the main loop as soon as `now` holds: by the engine's call, or
// killed from outside as in a crash.
void TerminateWhen(TMainForm& form, std::function<bool()> now, Clock::time_point& at,
                   bool kill = false) {
  Glib::signal_timeout().connect(
      [&form, now = std::move(now), &at, kill] {
        if (!now()) return true;
        at = Clock::now();
        if (!kill) {
          webkit_web_view_terminate_web_process(ViewOf(form));
        } else {
          for (const long pid : webkit::PageProcessIds()) ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        return false;
      },
      1);
}

const char* const kStopped = "The page's renderer stopped: it was ended on request.";
const char* const kKilled = "The page's renderer stopped: it crashed or was killed.";

// The page's renderer ends (as in a crash) in three states. Each time the user reads one
// message at once, and the retry brings the captcha back in a new renderer.
struct Stop {
  const char* name;
  std::vector<std::string> options;
  void (*act)(TMainForm& form, Clock::time_point& at);
  const char* message = kStopped;
};

const Stop kStops[] = {
    {"CaptchaShown",
     {},
     [](TMainForm& form, Clock::time_point& at) {
       const auto document = dom::As<dom::Document>(form.WebBrowser1.Document());
       const auto body = dom::As<dom::ElementRender>(document->body());
       at = Clock::now();
       webkit_web_view_terminate_web_process(ViewOf(form));
       ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 2000));
       // The control holds no document; what it handed out before says why it fails.
       EXPECT_EQ(form.WebBrowser1.Document(), nullptr);
       EXPECT_EQ(form.WebBrowser1.ReadyState(), 0);
       try {
         document->URL();
         ADD_FAILURE() << "a page call succeeded";
       } catch (const dom::Error& e) {
         EXPECT_STREQ(e.what(), kStopped);
       }
       gfx::Bitmap picture(10, 10);
       EXPECT_EQ(body->DrawToDC(picture), dom::S_FALSE);
       const gfx::Bitmap page = CapturePageScaled(form.WebBrowser1, 1.0);
       EXPECT_EQ(page.Width(), 0);
     }},
    {"SubmissionWaiting",
     {"--answer-fault", "stall"},
     [](TMainForm& form, Clock::time_point& at) {
       form.kaptcha.set_text(kCode);
       TerminateWhen(
           form, [&form] { return form.WebBrowser1.ReadyState() == 1 && !ui::InCall(); }, at);
       Click(form.Verifica);
       EXPECT_FALSE(form.Timer1.Enabled());
     }},
    // A crash while the answer is awaited is told as a crash, not as the load's own end.
    {"KilledWhileSubmissionWaits",
     {"--answer-fault", "stall"},
     [](TMainForm& form, Clock::time_point& at) {
       form.kaptcha.set_text(kCode);
       TerminateWhen(
           form, [&form] { return form.WebBrowser1.ReadyState() == 1 && !ui::InCall(); }, at, true);
       Click(form.Verifica);
     },
     kKilled},
    {"CaptureRunning",
     {},
     [](TMainForm& form, Clock::time_point& at) {
       // The trio is shown just before the snapshot; a call then is one of the capture's.
       TerminateWhen(
           form, [&form] { return form.bCropKaptcha.get_visible() && ui::InCall(); }, at);
       Click(form.bCropKaptcha);
     }},
};

void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }

class RendererStops : public ::testing::TestWithParam<Stop> {};

TEST_P(RendererStops, InEachStateOneMessageAndTheRetryBringsTheCaptchaBack) {
  const Stop& c = GetParam();
  StandinProcess site(STANDIN_PATH, c.options);
  Reports reports;
  Clock::time_point at{};
  RunScenario(SiteSettings("http://" + site.Host()), {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    c.act(form, at);
    ASSERT_NE(at, Clock::time_point{});
    ASSERT_TRUE(WaitFor([&] { return !reports.shown.empty(); }, 2000));
    EXPECT_LT(MsBetween(at, reports.shown[0].at), 1000);
    // Whatever reported it first, nothing reports it again: a late report has no state to
    // wait on, so the time given to it is what this checks.
    WaitFor([] { return false; }, 300);
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_EQ(reports.shown[0].text, c.message);
    ExpectTheCaptchaComesBack(form);
    EXPECT_TRUE(dom::As<dom::Document>(form.WebBrowser1.Document()));
  });
  EXPECT_EQ(reports.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(States, RendererStops, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// A page the engine is told not to show (no content, a file to download) ends its load twice:
// first the refusal with its cause, then the engine's own generic failure of the same
// navigation ("Frame load interrupted"). The cause is what stays, and it is one failure.
struct Refusal {
  const char* name;
  const char* fault;  // the stand-in's for its lookup page
  const char* cause;
};

const Refusal kRefusals[] = {
    {"NoContent", "no-content", "the server sent no content (HTTP 204)"},
    {"Attachment", "attachment", "the server sent a file to download, which is not saved"},
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedLoad : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedLoad, KeepsItsFirstCauseAndIsRecordedOnce) {
  const Refusal& refusal = GetParam();
  StandinProcess site(STANDIN_PATH, {"--lookup-fault", refusal.fault});
  testing_support::BrowserHarness harness;
  struct Ends {
    int failed = 0;
    bool finished = false;
  } ends;
  WebKitWebView* view = WEBKIT_WEB_VIEW(harness.browser.Widget().gobj());
  // The control's own handler ends the signal's emission; a hook sees it before any handler.
  const guint failedSignal = g_signal_lookup("load-failed", WEBKIT_TYPE_WEB_VIEW);
  const gulong failed = g_signal_add_emission_hook(
      failedSignal, 0,
      +[](GSignalInvocationHint*, guint, const GValue*, gpointer data) -> gboolean {
        ++static_cast<Ends*>(data)->failed;
        return TRUE;
      },
      &ends, nullptr);
  const gulong changed = g_signal_connect(
      view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        if (event == WEBKIT_LOAD_FINISHED) static_cast<Ends*>(data)->finished = true;
      }),
      &ends);
  const std::string url = LookupUrl(site.Host());
  const std::uint64_t since = harness.browser.Serial();
  harness.browser.Navigate(dom::ToWide(url));
  // The engine's whole end of the load, its generic failure included, is in by then.
  ASSERT_TRUE(WaitFor([&] { return ends.finished; }, 10000));
  g_signal_remove_emission_hook(failedSignal, failed);
  g_signal_handler_disconnect(view, changed);
  EXPECT_EQ(ends.failed, 1) << "the engine no longer follows a refusal with a failure of its own";

  const webkit::Failure* failure = harness.browser.FailureSince(since);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->message, "The page " + url + " did not load: " + refusal.cause + ".");
  // The navigation and its one failure.
  EXPECT_EQ(harness.browser.Serial(), since + 2);
  EXPECT_EQ(failure->serial, since + 2);
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedLoad, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The sanitizer build lets the engine's own allocations under the view's construction go
// unreported (a cycle the engine leaves behind per view); what it cannot hide is the view or its
// context outliving the window, which this checks, also after a call into the page timed out.
TEST(EngineView, IsFreedWithTheWindowAlsoAfterACallRanOutOfTime) {
  testing_support::FixtureServer server;
  server.Add("/agenticod.html",
             "<!DOCTYPE html><html><body><form></form><form><input name='captcha'></form>"
             "<script>addEventListener('load', () => setTimeout(() => { for (;;) {} }, 0));"
             "</script></body></html>");
  Settings settings = SiteSettings("http://" + server.Host());
  settings.scriptTimeout = std::chrono::milliseconds(300);
  bool viewFreed = false, contextFreed = false;
  Reports reports;
  RunScenario(settings, {}, [&](TMainForm& form) {
    WebKitWebView* view = ViewOf(form);
    const auto freed = [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; };
    g_object_weak_ref(G_OBJECT(view), freed, &viewFreed);
    g_object_weak_ref(G_OBJECT(webkit_web_view_get_context(view)), freed, &contextFreed);
    // The page's script stops yielding once its load has ended.
    ASSERT_TRUE(WaitFor([&] { return form.WebBrowser1.ReadyState() == 4; }, 5000));
    Click(form.bCropKaptcha);
    ASSERT_FALSE(reports.shown.empty());
    EXPECT_EQ(reports.shown[0].text,
              "The page stopped answering: a call into it took longer than 0.3 seconds, so it "
              "was ended.");
  });
  WaitFor([&] { return viewFreed && contextFreed; }, 2000);
  EXPECT_TRUE(viewFreed);
  EXPECT_TRUE(contextFreed);
}

// A page that starts a download by itself (a link with the download attribute, clicked by its
// script): the download is cancelled as it starts, before it has a file on disk.
TEST(Downloads, AreCancelledBeforeAnyFileIsMade) {
  testing_support::FixtureServer server;
  server.Add("/file.bin", "0123456789", "application/octet-stream");
  server.Add("/page.html",
             "<!DOCTYPE html><html><body><a id='a' href='/file.bin' download='file.bin'>x</a>"
             "<script>document.getElementById('a').click()</script></body></html>");
  testing_support::BrowserHarness harness;
  struct Seen {
    int started = 0, destinations = 0, finished = 0;
    std::vector<own::GObjectPtr<WebKitDownload>> downloads;
  } seen;
  WebKitWebContext* context =
      webkit_web_view_get_context(WEBKIT_WEB_VIEW(harness.browser.Widget().gobj()));
  const gulong handler = g_signal_connect(
      context, "download-started",
      G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer data) {
        auto* seen = static_cast<Seen*>(data);
        ++seen->started;
        seen->downloads.push_back(own::GObjectPtr<WebKitDownload>::Ref(download));
        g_signal_connect(download, "created-destination",
                         G_CALLBACK(+[](WebKitDownload*, char*, gpointer data) {
                           ++static_cast<Seen*>(data)->destinations;
                         }),
                         data);
        // Also after a failure: a cancelled download ends with it.
        g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload*, gpointer data) {
                           ++static_cast<Seen*>(data)->finished;
                         }),
                         data);
      }),
      &seen);
  ASSERT_TRUE(harness.Load(server.Url("/page.html")));
  ASSERT_TRUE(WaitFor([&] { return seen.finished > 0; }, 3000));
  EXPECT_EQ(seen.started, 1);
  EXPECT_EQ(seen.destinations, 0);
  for (const auto& download : seen.downloads) {
    EXPECT_EQ(webkit_download_get_destination(download.get()), nullptr);
    g_signal_handlers_disconnect_by_data(download.get(), &seen);
  }
  g_signal_handler_disconnect(context, handler);
}

}  // namespace

// The workflow on pages the stand-in cannot make: steps arriving inside waits, steps that fail
// at a tick, loads held back, and documents that are not HTML or run no scripts.
#include <glibmm/main.h>
#include <gtest/gtest.h>

#include "FixtureServer.h"
#include "LookupScenario.h"
#include "dom/Strings.h"
#include "ui/MessagePump.h"

using namespace lookup_testing;
using testing_support::FixtureServer;

namespace {

const char* const kLookupWithoutCaptcha =
    "<!DOCTYPE html><html><body><form name='search'></form>"
    "<form name='codfiscalForm' method='post' action='/answer.html'><input name='cod'></form>"
    "</body></html>";
// A lookup form whose field name answers with two elements, which no step can write.
const char* const kLookupWithTwoCaptchaFields =
    "<!DOCTYPE html><html><body><form name='search'></form>"
    "<form name='codfiscalForm' method='post' action='/answer.html'><input name='cod'>"
    "<input name='captcha'><input name='captcha'></form></body></html>";
// The lookup page with a picture that the server never sends: the page becomes interactive,
// but its load never finishes.
const char* const kLookupWithHeldPicture =
    "<!DOCTYPE html><html><body><img src='/held.png' width='20' height='20'>"
    "<form name='search'></form>"
    "<form name='codfiscalForm' method='post' action='/answer.html'><input name='cod'></form>"
    "</body></html>";
// An answer page whose script thread stays busy, waiting in synchronous requests, until
// /release answers "go"; every call into the page meanwhile runs out of time.
const char* const kAnswerBusyUntilReleased =
    "<!DOCTYPE html><html><body><p>answer</p><script>"
    "addEventListener('load', () => setTimeout(() => {"
    "  for (;;) {"
    "    const request = new XMLHttpRequest();"
    "    request.open('GET', '/release', false);"
    "    request.send();"
    "    if (request.responseText === 'go') break;"
    "  }"
    "}, 0));"
    "</script></body></html>";
const char* const kAnswer = "<!DOCTYPE html><html><body><p>answer</p></body></html>";
const char* const kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='50' "
    "height='50'/></svg>";

// On a page that is no lookup page, the captcha step ends quietly and enables nothing; a
// submission forced anyway fails with one message and leaves the way back open. Returns it.
ui::MessageRecord ExpectNoLookupAndAFailedSubmission(TMainForm& form, Messages& messages) {
  Click(form.bCropKaptcha);
  EXPECT_FALSE(form.bCropKaptcha.get_visible());
  EXPECT_FALSE(form.Verifica.get_sensitive());
  EXPECT_TRUE(messages.shown.empty());

  form.Verifica.set_sensitive(true);
  Click(form.Verifica);
  EXPECT_TRUE(form.NewButton.get_sensitive());
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(messages.shown.size(), 1u);
  return messages.shown.empty() ? ui::MessageRecord{} : messages.shown.back();
}

class Edge : public ::testing::Test {
 protected:
  FixtureServer server;
  Settings settings = SiteSettings(server.Url(""));
  Messages messages;
};

// Submitting by hand while the first timer is still armed: its tick arrives inside the
// submission's wait and would submit a second time.
TEST_F(Edge, ATickInsideTheSubmissionWaitDoesNotSubmitAgain) {
  server.Add("/agenticod.html", kLookupWithoutCaptcha);
  server.Add("/answer.html", kAnswer);
  server.Delay("/answer.html", 3000);
  RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
    Click(form.bCropKaptcha);
    ASSERT_TRUE(form.Verifica.get_sensitive());
    ASSERT_TRUE(form.Timer2.Enabled());
    Click(form.Verifica);
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_TRUE(form.Timer1.Enabled());
  });
  EXPECT_EQ(server.Posts().size(), 1u);
  EXPECT_TRUE(messages.shown.empty());
}

// The lookup form holds two fields named "captcha", so every captcha step fails the same way:
// the timer tries it again at each tick, the user hears of it once, and the retry is open.
TEST_F(Edge, AStepFailingAtEveryTickIsReportedOnce) {
  server.Add("/agenticod.html", kLookupWithTwoCaptchaFields);
  RunScenario(settings, {}, [&](TMainForm& form) {
    int ticks = 0;
    form.Timer2.OnTimer = [&ticks, step = form.Timer2.OnTimer] {
      step();
      ++ticks;
    };
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }, 12000));
    EXPECT_TRUE(form.Timer2.Enabled());
    EXPECT_TRUE(form.NewButton.get_sensitive());
  });
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "The form holds several elements named \"captcha\".");
}

// The page's script thread never comes back: the first call that runs out of time ends the
// page's process, which is reported once, and no later tick finds a page to fail on. No result
// is shown, nothing is pending, and the retry is open.
TEST_F(Edge, AResultStepOnAPageThatStopsAnsweringEndsThePageOnce) {
  server.Add("/agenticod.html", kLookupWithoutCaptcha);
  server.Add("/answer.html", kAnswerBusyUntilReleased);
  server.Add("/release", "wait", "text/plain");
  server.Delay("/release", 50);
  settings.scriptTimeout = std::chrono::milliseconds(300);
  RunScenario(settings, {"12345674"}, [&](TMainForm& form) {
    int ticks = 0;
    form.Timer1.OnTimer = [&ticks, step = form.Timer1.OnTimer] {
      ++ticks;
      step();
    };
    // The fiscal code from the command line is submitted by itself: no captcha field.
    ASSERT_TRUE(WaitFor([&] { return ticks >= 1; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return !form.Timer1.Enabled(); }, 1000));
    // Time is what this checks: no later tick comes within 3 s, ten script timeouts.
    WaitFor([] { return false; }, 3000);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(form.NewButton.get_sensitive());
    EXPECT_FALSE(form.Image2.get_visible());
    EXPECT_EQ(form.WebBrowser1.Document(), nullptr);
  });
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "The page stopped answering: a call into it took longer than 0.3 seconds, so it was "
            "ended.");
  EXPECT_EQ(server.Posts().size(), 1u);
}

// The window starts once the lookup page is interactive, even though its load never finishes:
// the start-up waits for interactive only, well within the load limit on a loaded machine too.
TEST_F(Edge, ALookupPageInteractiveWhileAPictureIsHeldBackStartsNormally) {
  server.Add("/agenticod.html", kLookupWithHeldPicture);
  server.Stall("/held.png");
  settings.loadTimeout = std::chrono::milliseconds(10000);
  RunScenario(settings, {}, [&](TMainForm& form) {
    EXPECT_EQ(form.WebBrowser1.ReadyState(), 3);
    EXPECT_EQ(form.ClientHeight(), 66);
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 6000));
    EXPECT_TRUE(form.Verifica.get_sensitive());
    EXPECT_EQ(form.WebBrowser1.ReadyState(), 3);
  });
  EXPECT_TRUE(messages.shown.empty());
}

// A handler that waits while the retry waits (a tick's step calling into the page) handles the
// browser's reports in its own loop: the retry's wait, on a page that runs no scripts of its
// own, then sees the ready state go from loading straight to complete. It ends all the same,
// and the lookup starts again.
TEST_F(Edge, ARetryOntoAPageThatRunsNoScriptsEndsItsWait) {
  server.Add("/agenticod.html", kLookupWithoutCaptcha);
  RunScenario(settings, {}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 6000));
    ASSERT_TRUE(form.Verifica.get_sensitive());
    int stateBefore = -1;
    // Due at once: it runs as the retry's wait begins, just after the navigation started.
    Glib::signal_timeout().connect_once(
        [&] {
          stateBefore = form.WebBrowser1.ReadyState();
          ui::PumpUntil([&] { return form.WebBrowser1.ReadyState() == 4; },
                        std::chrono::milliseconds(5000));
        },
        0);
    form.GetSettings().loadTimeout = std::chrono::milliseconds(4000);
    form.NewButton.set_sensitive(true);
    Click(form.NewButton);
    EXPECT_EQ(stateBefore, 1);
    EXPECT_EQ(form.WebBrowser1.ReadyState(), 4);
    EXPECT_TRUE(form.CIF.get_sensitive());
    EXPECT_FALSE(form.NewButton.get_sensitive());
    EXPECT_TRUE(form.Verifica.get_sensitive());
  });
  EXPECT_TRUE(messages.shown.empty());
}

// With a settle time of 0 the captcha step waits only for a captcha picture that is still
// coming: a lookup page without one is ready as soon as it has loaded, not at the fallback.
TEST_F(Edge, WithSettleZeroAPageWithoutACaptchaPictureIsReadyOnceLoaded) {
  server.Add("/agenticod.html", kLookupWithoutCaptcha);
  settings.captchaSettle = std::chrono::milliseconds(0);
  // Without a code nothing is submitted, so the lookup page stays in the browser.
  RunScenario(settings, {}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.WebBrowser1.ReadyState() == 4; }, 5000));
    ASSERT_TRUE(form.Timer2.Ready);
    EXPECT_TRUE(form.Timer2.Ready());
  });
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Edge, ADocumentThatIsNotHtmlIsNoLookupPageAndCannotBeSubmitted) {
  server.Add("/agenticod.html", kLookupWithoutCaptcha);
  server.Add("/picture.svg", kSvg, "image/svg+xml");
  RunScenario(settings, {}, [&](TMainForm& form) {
    form.WebBrowser1.Navigate(dom::ToWide(server.Url("/picture.svg")));
    ASSERT_TRUE(WaitFor([&] { return form.WebBrowser1.ReadyState() == 4; }, 5000));
    EXPECT_EQ(ExpectNoLookupAndAFailedSubmission(form, messages).icon, ui::Icon::Error);
  });
  EXPECT_TRUE(server.Posts().empty());
}

TEST_F(Edge, WithoutADocumentTheCaptchaStepEndsAndTheSubmissionSaysSo) {
  // The lookup page never answers, so the browser never gets a document.
  server.Stall("/agenticod.html");
  settings.loadTimeout = std::chrono::milliseconds(200);
  RunScenario(settings, {}, [&](TMainForm& form) {
    ASSERT_EQ(form.WebBrowser1.Document(), nullptr);
    messages.shown.clear();  // the start-up wait's own report
    EXPECT_EQ(ExpectNoLookupAndAFailedSubmission(form, messages).text,
              "The browser holds no page.");
  });
}

}  // namespace

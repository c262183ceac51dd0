// The workflow on pages the stand-in cannot make: steps arriving inside waits, a step that
// fails at every tick, and documents that are not HTML.
#include <gtest/gtest.h>

#include "FixtureServer.h"
#include "LookupScenario.h"
#include "dom/Strings.h"

using namespace lookup_testing;
using testing_support::FixtureServer;

namespace {

const char* const kLookupWithoutCaptcha =
    "<!DOCTYPE html><html><body><form name='search'></form>"
    "<form name='codfiscalForm' method='post' action='/answer.html'><input name='cod'></form>"
    "</body></html>";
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

// The page's script thread never comes back, so every call into it runs out of time.
TEST_F(Edge, AStepFailingAtEveryTickIsReportedOnce) {
  server.Add("/agenticod.html",
             "<!DOCTYPE html><html><body><script>"
             "addEventListener('load', () => setTimeout(() => { for (;;) {} }, 0));"
             "</script></body></html>");
  settings.scriptTimeout = std::chrono::milliseconds(300);
  RunScenario(settings, {}, [&](TMainForm& form) {
    WaitFor([] { return false; }, 7500);
    EXPECT_TRUE(form.Timer2.Enabled());
  });
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "The page did not answer within 300 ms.");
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

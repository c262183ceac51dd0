// Whole lookups in-process against the stand-in site: the captcha, the submission, the result
// and the retry, the automatic submission, the lamps, the help and the waits' limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "LookupScenario.h"
#include "Pictures.h"
#include "Settings.h"
#include "WebUtils.h"
#include "dom/Strings.h"

using namespace lookup_testing;
using testing_support::ChildProcess;
using testing_support::RegionOf;
using testing_support::SamePicture;

namespace {

const std::string kCode = "AB12C";
const std::string kCif = "12345674";

// A stand-in site started with `options`, and settings that point the program at it (under
// `prefix` when the site serves there).
class Standin {
 public:
  explicit Standin(std::vector<std::string> options, const std::string& prefix = "")
      : process_(STANDIN_PATH, Args(options, prefix)) {
    host_ = testing_support::StartStandin(process_);
    settings = SiteSettings("http://" + host_ + prefix);
  }
  const std::string& Host() const { return host_; }
  Settings settings;
  // The next line the stand-in printed, waiting up to `limitMs`; empty when none came.
  std::string NextLine(int limitMs) { return process_.ReadLine(limitMs); }
  // What it printed and was not read yet.
  std::string Unread() { return process_.ReadAvailable(); }

 private:
  static std::vector<std::string> Args(std::vector<std::string> options,
                                       const std::string& prefix) {
    options.insert(options.begin(), {"--port", "0"});
    if (!prefix.empty()) options.insert(options.end(), {"--prefix", prefix});
    return options;
  }
  ChildProcess process_;
  std::string host_;
};

std::u16string DocumentUrl(TMainForm& form) {
  auto doc = dom::As<dom::Document>(form.WebBrowser1.Document());
  return doc ? doc->URL() : u"";
}

std::u16string AnswerUrl(const Settings& settings) {
  return dom::ToWide(settings.site + "/agenticod.html?pagina=rezultat");
}

gfx::Bitmap ServedCaptcha(const Settings& settings) {
  return testing_support::ServedCaptcha(settings.CaptchaImageUrl());
}

void ExpectHelpChangesNothing(TMainForm& form, Messages& messages) {
  const FormState before = StateOf(form);
  const std::size_t shown = messages.shown.size();
  Click(form.Help);
  ASSERT_EQ(messages.shown.size(), shown + 1);
  const ui::MessageRecord& help = messages.shown.back();
  EXPECT_EQ(help.text, kHelpText);
  EXPECT_EQ(help.text.size(), 373u);
  EXPECT_EQ(help.caption, "Tarvendo");
  EXPECT_EQ(help.icon, ui::Icon::None);
  EXPECT_EQ(StateOf(form), before);
}

TEST(Lookup, CaptchaSubmissionResultAndRetry) {
  Standin site({"--captcha-code", kCode, "--print-posts"});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ExpectHelpChangesNothing(form, messages);
    EXPECT_TRUE(WaitFor([&] { return form.Shape1.get_visible(); }, 1500));

    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    EXPECT_TRUE(form.bCropKaptcha.get_visible());
    EXPECT_TRUE(form.Image1.get_visible());
    EXPECT_EQ(form.get_focus(), &form.kaptcha);
    EXPECT_TRUE(SamePicture(form.Image1.Picture(), ServedCaptcha(site.settings)));
    EXPECT_TRUE(WaitFor([&] { return !form.Shape1.get_visible(); }, 1500));
    // Nothing goes to the site before the user presses the button.
    EXPECT_EQ(DocumentUrl(form), site.settings.LookupPageUrl());
    ExpectHelpChangesNothing(form, messages);

    form.kaptcha.set_text(kCode);
    Click(form.Verifica);
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_FALSE(form.Verifica.get_sensitive());
    EXPECT_FALSE(form.CIF.get_sensitive());
    EXPECT_EQ(form.WebBrowser1.ReadyState(), 4);
    EXPECT_EQ(DocumentUrl(form), AnswerUrl(site.settings));
    // The form went as the site expects it, each value in its own field.
    EXPECT_EQ(site.NextLine(2000), "POST /agenticod.html cod=" + kCif + "&captcha=" + kCode);
    EXPECT_TRUE(WaitFor([&] { return form.Shape2.get_visible(); }, 1500));

    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 4000));
    EXPECT_TRUE(form.Image2.get_visible());
    EXPECT_EQ(form.ClientHeight(), 766);
    EXPECT_TRUE(WaitFor([&] { return form.get_allocated_height() == 766; }, 1000));
    // The result box shows the page as the engine itself draws the whole document.
    const gfx::Bitmap page = form.WebBrowser1.SnapshotDocument();
    EXPECT_GT(page.Width(), 220);
    EXPECT_GT(page.Height(), 200);
    EXPECT_TRUE(SamePicture(form.Image2.Picture(), RegionOf(page, 220, 200, 555, 700)));
    ExpectHelpChangesNothing(form, messages);

    form.CIF.set_text("999");
    Click(form.NewButton);
    EXPECT_EQ(form.ClientHeight(), 66);
    EXPECT_TRUE(WaitFor([&] { return form.get_allocated_height() == 66; }, 1000));
    EXPECT_FALSE(form.Image2.get_visible());
    EXPECT_EQ(form.CIF.get_text(), kCif);
    EXPECT_TRUE(form.CIF.get_sensitive());
    EXPECT_FALSE(form.NewButton.get_sensitive());
    EXPECT_TRUE(form.Verifica.get_sensitive());
    EXPECT_TRUE(form.bCropKaptcha.get_visible());
    EXPECT_EQ(form.kaptcha.get_text(), kCode);
    // A retry never submits by itself.
    EXPECT_EQ(DocumentUrl(form), site.settings.LookupPageUrl());
  });
  EXPECT_EQ(site.Unread(), "");
  EXPECT_EQ(messages.shown.size(), 3u);
}

TEST(Lookup, WithoutACaptchaFieldTheFormIsSubmittedByItself) {
  Standin site({"--no-captcha"});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 10000));
    EXPECT_TRUE(form.Image2.get_visible());
    EXPECT_EQ(form.ClientHeight(), 766);
    EXPECT_FALSE(form.bCropKaptcha.get_visible());
    EXPECT_EQ(DocumentUrl(form), AnswerUrl(site.settings));
  });
  EXPECT_TRUE(messages.shown.empty());
}

TEST(Lookup, WithoutAFiscalCodeNothingIsSubmitted) {
  Standin site({"--no-captcha", "--print-posts"});
  Messages messages;
  RunScenario(site.settings, {}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 6000));
    // A submission would have been waited for within the tick: its form is in by now.
    EXPECT_EQ(site.Unread(), "");
    EXPECT_TRUE(form.Verifica.get_sensitive());
    EXPECT_FALSE(form.bCropKaptcha.get_visible());
    EXPECT_FALSE(form.Image1.get_visible());
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_EQ(DocumentUrl(form), site.settings.LookupPageUrl());
  });
  EXPECT_TRUE(messages.shown.empty());
}

// Another address (even one differing only in letter case) or a page with a single form is
// not the lookup page: the captcha step enables nothing, and without a code to submit the
// start says why and leaves the retry as the way back.
struct OtherPage {
  const char* name;
  std::vector<std::string> options;
  bool capitalHost;
  const char* message;  // with the page's address for %s
};

const OtherPage kOtherPages[] = {
    {"OneForm", {"--one-form"}, false, "The page %s holds no lookup form."},
    {"HostInCapitals", {}, true, "The browser is not on the lookup page but on %s."}};

void PrintTo(const OtherPage& page, std::ostream* out) { *out << page.name; }

class LookupOnAnotherPage : public ::testing::TestWithParam<OtherPage> {};

TEST_P(LookupOnAnotherPage, LeavesTheCaptchaHiddenAndVerificaDisabled) {
  const OtherPage& c = GetParam();
  Standin site(c.options);
  std::string at = site.settings.site;
  if (c.capitalHost) {
    site.settings.site = "http://LOCALHOST" + site.Host().substr(site.Host().find(':'));
    at = "http://localhost" + site.Host().substr(site.Host().find(':'));
  }
  Messages messages;
  RunScenario(site.settings, {}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 6000));
    EXPECT_FALSE(form.bCropKaptcha.get_visible());
    EXPECT_FALSE(form.kaptcha.get_visible());
    EXPECT_FALSE(form.Verifica.get_sensitive());
    EXPECT_TRUE(form.NewButton.get_sensitive());
  });
  ASSERT_EQ(messages.shown.size(), 1u);
  std::string message = c.message;
  EXPECT_EQ(messages.shown[0].text,
            message.replace(message.find("%s"), 2, at + "/agenticod.html?pagina=domenii"));
}

INSTANTIATE_TEST_SUITE_P(Pages, LookupOnAnotherPage, ::testing::ValuesIn(kOtherPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lookup, AnAnswerThatNeverCompletesEndsInAMessageAndAWayBack) {
  Standin site({"--captcha-code", kCode, "--stall"});
  site.settings.submitTimeout = std::chrono::milliseconds(1500);
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    form.kaptcha.set_text(kCode);
    Click(form.Verifica);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The answer page did not load within 1.5 seconds.");
    EXPECT_EQ(messages.shown[0].icon, ui::Icon::Error);
    EXPECT_FALSE(form.Timer1.Enabled());
    ASSERT_TRUE(form.NewButton.get_sensitive());

    Click(form.NewButton);
    EXPECT_TRUE(form.Verifica.get_sensitive());
    EXPECT_TRUE(form.CIF.get_sensitive());
    EXPECT_TRUE(form.bCropKaptcha.get_visible());
    EXPECT_EQ(form.ClientHeight(), 66);
  });
}

TEST(Lookup, ARetryThatCannotLoadEndsInAMessageAndCanBeTriedAgain) {
  Standin site({"--no-captcha", "--delay-ms", "1000"});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 15000));
    form.GetSettings().loadTimeout = std::chrono::milliseconds(300);
    Click(form.NewButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The lookup page did not load within 0.3 seconds.");
    EXPECT_TRUE(form.NewButton.get_sensitive());
    EXPECT_EQ(form.ClientHeight(), 66);
  });
}

// The site under a path prefix, named as a whole address: the captcha, the answer under the
// same prefix and the retry.
TEST(Lookup, AWholeLookupOnASiteUnderAPathPrefix) {
  Standin site({"--captcha-code", kCode}, "/apps");
  ASSERT_EQ(site.settings.LookupPageUrl(),
            dom::ToWide("http://" + site.Host() + "/apps/agenticod.html?pagina=domenii"));
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    EXPECT_TRUE(form.bCropKaptcha.get_visible());
    EXPECT_TRUE(SamePicture(form.Image1.Picture(), ServedCaptcha(site.settings)));
    form.kaptcha.set_text(kCode);
    Click(form.Verifica);
    EXPECT_EQ(DocumentUrl(form), AnswerUrl(site.settings));
    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 4000));
    EXPECT_TRUE(form.Image2.get_visible());
    Click(form.NewButton);
    EXPECT_TRUE(form.bCropKaptcha.get_visible());
    EXPECT_EQ(DocumentUrl(form), site.settings.LookupPageUrl());
  });
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

// A page that lays its captcha out elsewhere, with other content where the fixed band looks:
// the box shows the captcha the page asks for, not what the band holds.
TEST(Lookup, TheCaptchaIsCutWhereThePageLaysItOut) {
  Standin site({"--captcha-code", kCode, "--layout", "moved"});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    ASSERT_TRUE(form.Image1.get_visible());
    const gfx::Bitmap served = ServedCaptcha(site.settings);
    EXPECT_TRUE(SamePicture(form.Image1.Picture(), served));
    // The band alone would have shown something else.
    gfx::Bitmap band;
    ExtractCaptcha(LookupPage{}, CapturePageScaled(form.WebBrowser1, 1.0), band);
    EXPECT_FALSE(SamePicture(band, served));
  });
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

// Pages beyond what a snapshot holds whole: the captcha and the result are those of the usual
// page, with as little captured as the cuts need, and the retry brings the captcha back.
class LookupOnALargePage : public testing::TestWithParam<const char*> {};

TEST_P(LookupOnALargePage, ShowsTheCaptchaAndTheResultOfTheUsualPage) {
  gfx::Bitmap usualResult;
  {
    Standin usual({"--captcha-code", kCode});
    RunScenario(usual.settings, {kCif}, [&](TMainForm& form) {
      ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
      form.kaptcha.set_text(kCode);
      Click(form.Verifica);
      ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 4000));
      CropBitmap(form.Image2.Picture(), usualResult, 0, 0, 555, 700);
    });
  }
  Standin site({"--captcha-code", kCode, "--page-size", GetParam()});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 10000));
    const double toCaptcha =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    RecordProperty("seconds_to_captcha", std::to_string(toCaptcha));
    std::printf("page %s: captcha %.2f s after the window was shown\n", GetParam(), toCaptcha);
    EXPECT_TRUE(form.Image1.get_visible());
    EXPECT_TRUE(SamePicture(form.Image1.Picture(), ServedCaptcha(site.settings)));

    form.kaptcha.set_text(kCode);
    Click(form.Verifica);
    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 6000));
    EXPECT_TRUE(SamePicture(form.Image2.Picture(), usualResult));

    form.Image1.Picture().Fill(gfx::kWhite);
    Click(form.NewButton);
    EXPECT_TRUE(form.Verifica.get_sensitive());
    EXPECT_TRUE(SamePicture(form.Image1.Picture(), ServedCaptcha(site.settings)));
  });
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LookupOnALargePage, testing::Values("900x200000", "20000x20000"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return "Page" + name.replace(name.find('x'), 1, "By");
                         });

// A lookup page that moves its content down while it is scrolled through: moved once, the
// captcha is captured again and shown whole; moved at every scroll, the step still ends with
// the captcha controls and nothing to say.
TEST(Lookup, APageThatMovesOnceDuringTheCaptureShowsTheWholeCaptcha) {
  Standin site({"--captcha-code", kCode, "--moving", "once"});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    EXPECT_TRUE(SamePicture(form.Image1.Picture(), ServedCaptcha(site.settings)));
    auto doc = dom::As<dom::Document>(form.WebBrowser1.Document());
    ASSERT_TRUE(doc);
    // It did move: the block above grew.
    EXPECT_EQ(doc->ImageBoxByFileName(dom::ToWide(LookupPage{}.captchaFileName)),
              (dom::Box{230, 513, 204, 54}));
  });
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

TEST(Lookup, APageThatKeepsMovingEndsTheCaptchaStepQuietly) {
  Standin site({"--captcha-code", kCode, "--moving", "always"});
  Messages messages;
  RunScenario(site.settings, {kCif}, [&](TMainForm& form) {
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    EXPECT_TRUE(WaitFor([&] { return !form.Timer2.Enabled(); }, 2000));
    EXPECT_TRUE(form.Image1.get_visible());
    EXPECT_TRUE(form.bCropKaptcha.get_visible());
    EXPECT_EQ(form.get_focus(), &form.kaptcha);
    EXPECT_EQ(form.Image1.Picture().Width(), 204);
    EXPECT_EQ(form.Image1.Picture().Height(), 54);
  });
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

// With both settle times at 0 the captcha is cut once its picture is whole, however late the
// site sends it, and the result as soon as the answer has loaded; both before the laid-out two
// seconds.
TEST(Lookup, SettleTimesOfZeroWaitForTheWholeCaptchaPicture) {
  constexpr int kRestAfterMs = 900;
  Standin site({"--captcha-code", kCode, "--captcha-delay-ms", std::to_string(kRestAfterMs)});
  Settings settings = site.settings;
  settings.captchaSettle = std::chrono::milliseconds(0);
  settings.resultSettle = std::chrono::milliseconds(0);
  Messages messages;
  RunScenario(settings, {kCif}, [&](TMainForm& form) {
    const auto shown = std::chrono::steady_clock::now();
    const auto sinceShown = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - shown)
          .count();
    };
    ASSERT_TRUE(WaitFor([&] { return form.Verifica.get_sensitive(); }, 6000));
    EXPECT_LT(sinceShown(), 1900);
    EXPECT_TRUE(form.Image1.get_visible());
    EXPECT_TRUE(SamePicture(form.Image1.Picture(), ServedCaptcha(site.settings)));
    EXPECT_FALSE(form.Timer2.Enabled());

    form.kaptcha.set_text(kCode);
    Click(form.Verifica);
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return form.NewButton.get_sensitive(); }, 6000));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - answered)
                  .count(),
              1900);
    EXPECT_TRUE(form.Image2.get_visible());
    EXPECT_FALSE(form.Timer1.Enabled());
  });
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

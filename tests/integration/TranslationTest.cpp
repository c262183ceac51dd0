// The program in Romanian, in-process against the stand-in: the program's own messages come
// from the build's catalog, exact, while the window's laid-out texts, its help and "Image was
// not found" stay as laid out, and the engine's and the network library's words stay theirs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "LookupScenario.h"
#include "LoopbackListener.h"
#include "dom/Strings.h"
#include "l10n/Translate.h"

using namespace lookup_testing;

namespace {

// The test's process in a locale, with the build's catalogs, for its lifetime; then back in C.
class InLocale {
 public:
  explicit InLocale(const char* locale) {
    unsetenv("LANGUAGE");
    setenv("LC_ALL", locale, 1);
    l10n::Init(LOCALE_DIR);
    usable_ = std::setlocale(LC_MESSAGES, nullptr) == std::string(locale);
  }
  ~InLocale() {
    setenv("LC_ALL", "C", 1);
    l10n::Init(LOCALE_DIR);
  }
  bool Usable() const { return usable_; }

 private:
  bool usable_ = false;
};

struct Site : StandinSite {
  explicit Site(std::vector<std::string> options) : StandinSite(STANDIN_PATH, std::move(options)) {}
};

TEST(Translation, TheWindowsOwnTextsStayAsLaidOutInRomanian) {
  const InLocale romanian("ro_RO.UTF-8");
  ASSERT_TRUE(romanian.Usable()) << "scripts/setup generates the ro_RO.UTF-8 locale";
  Site site({"--captcha-code", "AB12C"});
  Messages messages;
  RunScenario(site.settings, {"12345674"}, [&](TMainForm& form) {
    Click(form.Help);
    // The captcha download has nowhere to go.
    form.GetSettings().site = "http://127.0.0.1:1";
    form.BitBtn1Click();
    EXPECT_EQ(form.bCropKaptcha.get_label(), "Cod de validare");
    EXPECT_EQ(form.NewButton.get_label(), "Incearca cod fiscal");
    EXPECT_EQ(form.CIF.get_placeholder_text(), "Cod fiscal");
  });
  ASSERT_GE(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, kHelpText);
  EXPECT_EQ(messages.shown.back().text, "Image was not found");
  EXPECT_EQ(messages.shown.back().caption, "Tarvendo");
}

// The words the engine itself gives for a failed load of `url`, in the locale of the moment,
// read as the engine emits them (a hook runs before the browser's own handlers, which stop the
// signal).
std::string EngineWords(const std::string& url) {
  testing_support::BrowserHarness harness;
  std::string words;
  GObject* view = G_OBJECT(harness.browser.Widget().gobj());
  const guint signal = g_signal_lookup("load-failed", G_OBJECT_TYPE(view));
  const gulong hook = g_signal_add_emission_hook(
      signal, 0,
      [](GSignalInvocationHint*, guint count, const GValue* values, gpointer data) -> gboolean {
        if (count > 3)
          if (const auto* error = static_cast<const GError*>(g_value_get_boxed(&values[3])))
            *static_cast<std::string*>(data) = error->message;
        return TRUE;
      },
      &words, nullptr);
  harness.Load(url);
  WaitFor([&] { return !words.empty(); }, 5000);
  g_signal_remove_emission_hook(signal, hook);
  return words;
}

// One message of each kind, exact in Romanian: a time limit, a cause in the program's words, a
// cause in the engine's words (which stay as the engine gives them), and a setting refused.
TEST(Translation, TheProgramsOwnMessagesAreRomanian) {
  const InLocale romanian("ro_RO.UTF-8");
  ASSERT_TRUE(romanian.Usable()) << "scripts/setup generates the ro_RO.UTF-8 locale";
  const auto firstMessage = [](Settings settings) {
    Messages messages;
    RunScenario(settings, {},
                [&](TMainForm&) { WaitFor([&] { return !messages.shown.empty(); }, 8000); });
    return messages.shown.empty() ? std::string() : messages.shown.front().text;
  };
  {
    Site site({"--lookup-fault", "stall"});
    site.settings.loadTimeout = std::chrono::milliseconds(1000);
    EXPECT_EQ(firstMessage(site.settings), "Pagina de căutare nu s-a încărcat în 1 secundă.");
  }
  {
    Site site({"--lookup-fault", "no-content"});
    EXPECT_EQ(firstMessage(site.settings), "Pagina " + site.settings.site +
                                               "/agenticod.html?pagina=domenii nu s-a încărcat: " +
                                               "serverul nu a trimis niciun conținut (HTTP 204).");
  }
  {
    const testing_support::RefusedPort refusing;
    const std::string host = "127.0.0.1:" + std::to_string(refusing.Port());
    const std::string url = "http://" + host + "/agenticod.html?pagina=domenii";
    const std::string words = EngineWords(url);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(firstMessage(SiteSettings("http://" + host)),
              "Pagina " + url + " nu s-a încărcat: " + words);
  }
  {
    // No page ever came: a submission forced anyway says so.
    Site site({"--lookup-fault", "stall"});
    site.settings.loadTimeout = std::chrono::milliseconds(200);
    Messages messages;
    RunScenario(site.settings, {}, [&](TMainForm& form) {
      ASSERT_EQ(form.WebBrowser1.Document(), nullptr);
      messages.shown.clear();  // the start-up wait's own report
      form.Verifica.set_sensitive(true);
      Click(form.Verifica);
    });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Browserul nu conține nicio pagină.");
  }
  {
    Settings settings = SiteSettings("ftp://127.0.0.1");
    EXPECT_EQ(firstMessage(settings),
              "PELVORIK_SITE nu poate fi folosită: schema sa trebuie să fie http sau https.");
  }
}

// Limits in seconds, in each of Romanian's three forms, and in English's two.
TEST(Translation, SecondsTakeTheirLanguagesForm) {
  struct Case {
    int ms;
    const char* romanian;
    const char* english;
  };
  const Case cases[] = {{1000, "1 secundă", "1 second"},
                        {2000, "2 secunde", "2 seconds"},
                        {20000, "20 de secunde", "20 seconds"},
                        {101000, "101 secunde", "101 seconds"},
                        {1500, "1,5 secunde", "1.5 seconds"}};
  for (const Case& c : cases) {
    {
      const InLocale romanian("ro_RO.UTF-8");
      EXPECT_EQ(l10n::Seconds(std::chrono::milliseconds(c.ms)), c.romanian);
    }
    EXPECT_EQ(l10n::Seconds(std::chrono::milliseconds(c.ms)), c.english);
  }
}

}  // namespace

// The program in Romanian, in-process against the stand-in: the program's own messages come
// from the build's catalog, exact, while the window's laid-out texts, its help and "Image was
// not found" stay as laid out, and the engine's and the network library's words stay theirs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <string>
#include <vector>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "LookupScenario.h"
#include "l10n/Translate.h"

using namespace lookup_testing;
using testing_support::ChildProcess;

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

struct Site {
  explicit Site(std::vector<std::string> options) : process(STANDIN_PATH, Args(options)) {
    settings = SiteSettings("http://" + testing_support::StartStandin(process));
  }
  static std::vector<std::string> Args(std::vector<std::string> options) {
    options.insert(options.begin(), {"--port", "0"});
    return options;
  }
  ChildProcess process;
  Settings settings;
};

const char* const kHelp =
    "1. Daca nu se executa automat inseamna ca trebuie introdusa captcha.\r\r"
    "2. Daca dupa \"incearca cod fiscal\" butonul verifica nu e activ,\r"
    "inseamna ca nu s-a putut incarca prima pagina web\r\r"
    "3. Patratele verzi stau aprinse cat timp pagina se incarca, dupa\r"
    "care se sting.\r\r"
    "4. Daca captcha e invizibila, inseamna ca nu mai e nevoie de reintrodus\r"
    "sau nu mai sunteti pe prima pagina.";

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
  EXPECT_EQ(messages.shown[0].text, kHelp);
  EXPECT_EQ(messages.shown.back().text, "Image was not found");
  EXPECT_EQ(messages.shown.back().caption, "Tarvendo");
}

}  // namespace

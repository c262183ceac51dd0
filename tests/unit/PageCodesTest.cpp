// The page scripts refuse and explain in codes; every code they give has the program's wording,
// and every wording is translated, so that no refusal reaches a Romanian user in English.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "l10n/Translate.h"
#include "webkit/PageCodes.h"

namespace {

// The codes the scripts write: `refusal('code', …)`, `because('code')` and `error: 'code'`.
std::set<std::string> CodesInScripts(const std::string& pattern) {
  std::set<std::string> codes;
  const std::regex written(pattern + "'([a-z]+(-[a-z]+)*)'");
  for (const auto& entry : std::filesystem::directory_iterator(PAGE_SCRIPTS_DIR)) {
    if (entry.path().extension() != ".js") continue;
    std::ifstream file(entry.path());
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    for (auto it = std::sregex_iterator(text.begin(), text.end(), written);
         it != std::sregex_iterator(); ++it)
      codes.insert((*it)[1]);
  }
  return codes;
}

std::set<std::string> CodesOf(const std::vector<webkit::PageCode>& table) {
  std::set<std::string> codes;
  for (const webkit::PageCode& entry : table) codes.insert(entry.code);
  return codes;
}

TEST(PageCodes, EveryCodeTheScriptsGiveIsWordedAndEveryWordingIsGiven) {
  std::set<std::string> refusals = CodesInScripts(R"(refusal\()");
  refusals.merge(CodesInScripts("error: "));
  const std::set<std::string> causes = CodesInScripts(R"(because\()");
  ASSERT_FALSE(refusals.empty());
  ASSERT_FALSE(causes.empty());
  EXPECT_EQ(refusals, CodesOf(webkit::RefusalCodes()));
  EXPECT_EQ(causes, CodesOf(webkit::SubmissionCauses()));
}

class RomanianCatalog : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "ro_RO.UTF-8", 1);
    l10n::Init(LOCALE_DIR);
    ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "ro_RO.UTF-8")
        << "scripts/setup generates the ro_RO.UTF-8 locale";
  }
  void TearDown() override {
    setenv("LC_ALL", "C", 1);
    l10n::Init(LOCALE_DIR);
  }
};

TEST_F(RomanianCatalog, EveryCodesWordingIsTranslated) {
  for (const auto* table : {&webkit::RefusalCodes(), &webkit::SubmissionCauses()})
    for (const webkit::PageCode& entry : *table) {
      const std::string translated = l10n::Translate(entry.wording);
      EXPECT_NE(translated, entry.wording) << entry.code << " has no Romanian wording";
      EXPECT_FALSE(translated.empty()) << entry.code;
    }
}

TEST_F(RomanianCatalog, ARefusalIsWordedInRomanianWithTheScriptsDetail) {
  const std::string several = webkit::WordRefusal("several-named", "cod");
  EXPECT_EQ(several, l10n::Format(_("The form holds several elements named \"%s\"."), {"cod"}));
  EXPECT_NE(several.find("cod"), std::string::npos) << several;
  EXPECT_EQ(several.find("several"), std::string::npos) << several;
  EXPECT_EQ(webkit::WordCause("other-window"), _("it is meant for another window or frame"));
  // A code the table lacks still says that the page refused, in the user's language.
  EXPECT_EQ(webkit::WordRefusal("no-such-code", ""),
            l10n::Format(_("The page refused the operation: %s"), {"no-such-code"}));
}

}  // namespace

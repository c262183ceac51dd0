// The catalog's plumbing: values put into a message, in the order its translation names them;
// and a message that ends in the network library's words, which stay as the library gives them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "l10n/Translate.h"
#include "net/HttpGet.h"

namespace {

struct FormatCase {
  const char* message;
  std::vector<std::string> values;
  const char* expected;
};

// Named by the message, so that the test's name stays the same from one build to the next.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, PutsEachValueWhereTheMessageSays) {
  const FormatCase& c = GetParam();
  std::string text;
  switch (c.values.size()) {
    case 0:
      text = l10n::Format(c.message, {});
      break;
    case 1:
      text = l10n::Format(c.message, {c.values[0]});
      break;
    default:
      text = l10n::Format(c.message, {c.values[0], c.values[1]});
      break;
  }
  EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Format,
    testing::Values(FormatCase{"%s cannot be used: %s.", {"A", "B"}, "A cannot be used: B."},
                    // A translation that turns the values round.
                    FormatCase{"%2$s: %1$s", {"first", "second"}, "second: first"},
                    FormatCase{"100%% of %s", {"it"}, "100% of it"},
                    // Values hold no places of their own, and places past the values stay empty.
                    FormatCase{"%s and %s", {"%s"}, "%s and "},
                    FormatCase{"%d stays %x", {"v"}, "%d stays %x"},
                    FormatCase{"ends with %", {}, "ends with %"}));

std::string DownloadError(const std::string& url) {
  try {
    net::HttpGet(url, {"image/jpeg", "test"}, 5000);
  } catch (const net::Error& e) {
    return e.what();
  }
  return {};
}

TEST(Translation, TheNetworkLibrarysWordsStayTheirs) {
  const std::string url = "http://" + std::string(64, 'x') + ".invalid/kaptcha.jpg";
  unsetenv("LANGUAGE");
  setenv("LC_ALL", "C", 1);
  l10n::Init(LOCALE_DIR);
  const std::string english = DownloadError(url);
  const std::string ours = "The download of " + url + " failed: the host name could not be found: ";
  ASSERT_EQ(english.substr(0, ours.size()), ours);
  const std::string theirs = english.substr(ours.size());
  ASSERT_FALSE(theirs.empty());

  setenv("LC_ALL", "ro_RO.UTF-8", 1);
  l10n::Init(LOCALE_DIR);
  ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "ro_RO.UTF-8")
      << "scripts/setup generates the ro_RO.UTF-8 locale";
  EXPECT_EQ(DownloadError(url),
            "Descărcarea " + url + " a eșuat: numele gazdei nu a putut fi găsit: " + theirs);
  setenv("LC_ALL", "C", 1);
  l10n::Init(LOCALE_DIR);
}

}  // namespace

// The catalog's plumbing: values put into a message, in the order its translation names them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "l10n/Translate.h"

namespace {

struct FormatCase {
  const char* message;
  std::vector<std::string> values;
  const char* expected;
};

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, PutsEachValueWhereTheMessageSays) {
  const FormatCase& c = GetParam();
  std::string text;
  switch (c.values.size()) {
    case 0: text = l10n::Format(c.message, {}); break;
    case 1: text = l10n::Format(c.message, {c.values[0]}); break;
    default: text = l10n::Format(c.message, {c.values[0], c.values[1]}); break;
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

}  // namespace

// What the clipboard is given: the text as it reads, without what would act where it is pasted.
#include <gtest/gtest.h>

#include <string>

#include "ui/Clipboard.h"

namespace {

using namespace std::string_literals;

TEST(ClipboardText, LeavesOutControlsAndBidiControlsOnly) {
  struct Case {
    std::string text, copied;
  };
  const Case cases[] = {
      {"Denumire: SC EXEMPLU", "Denumire: SC EXEMPLU"},
      {"a\tb\nc", "a\tb\nc"},  // tab and line feed stay
      {"a\rb\x01"
       "c\x1B[31md\x1F\x7F",
       "abc[31md"},         // C0, ESC, DEL
      {"a\0b\0c"s, "abc"},  // a NUL cuts nothing
      {"a\xC2\x80"
       "b\xC2\x9B"
       "c\xC2\x9F",
       "abc"},                                   // C1 controls
      {"\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},  // no-break space, copyright sign
      {"x\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAEy", "xy"},  // U+202A-E
      {"x\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9y", "xy"},              // U+2066-9
      // Their neighbours are text: U+2029, U+202F, U+2065 (unassigned), U+206A, U+200F.
      {"\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xE2\x80\x8F",
       "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xE2\x80\x8F"},
      {"Jude\xC8\x9Bul \xF0\x9F\x98\x80", "Jude\xC8\x9Bul \xF0\x9F\x98\x80"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(ui::ClipboardText(c.text), c.copied);
  }
}

}  // namespace

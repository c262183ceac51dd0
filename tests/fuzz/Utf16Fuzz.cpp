// libFuzzer entry: the crossings between UTF-8 and UTF-16. Valid text crosses both ways exactly;
// anything else crosses as valid text with U+FFFD in place of what was broken.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "dom/Strings.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool ValidUtf8(const std::string& text) {
  // GLib counts NUL as invalid when given a length; text may hold it.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    if (!g_utf8_validate(text.data() + start, static_cast<gssize>(end - start), nullptr))
      return false;
    start = end + 1;
  }
  return true;
}

bool LoneSurrogate(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes as UTF-8.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string wide = dom::ToWide(bytes);
  Check(!LoneSurrogate(wide));
  const std::string back = dom::ToAnsi(wide);
  Check(ValidUtf8(back));
  if (ValidUtf8(bytes)) Check(back == bytes);
  // The same bytes as UTF-16 code units.
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const std::string narrow = dom::ToAnsi(units);
  Check(ValidUtf8(narrow));
  const std::u16string again = dom::ToWide(narrow);
  if (!LoneSurrogate(units)) Check(again == units);
  Check(dom::ToAnsi(again) == narrow);
  return 0;
}

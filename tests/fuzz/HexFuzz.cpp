// libFuzzer entry: the page bridge's hexadecimal strings. Any UTF-16 crosses exactly, and any
// text decodes to one unit per four characters, reading what is no digit as 0.
#include <cstddef>
#include <cstdint>
#include <string>

#include "webkit/HexText.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

char Canonical(char c) {
  if (c >= '0' && c <= '9') return c;
  if (c >= 'a' && c <= 'f') return c;
  if (c >= 'A' && c <= 'F') return static_cast<char>(c - 'A' + 'a');
  return '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const std::string hex = webkit::Hex(units);
  Check(hex.size() == units.size() * 4);
  for (char c : hex) Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  Check(webkit::Unhex(hex) == units);

  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::u16string decoded = webkit::Unhex(text);
  Check(decoded.size() == size / 4);
  std::string expected;
  for (std::size_t i = 0; i < decoded.size() * 4; ++i) expected += Canonical(text[i]);
  Check(webkit::Hex(decoded) == expected);
  return 0;
}

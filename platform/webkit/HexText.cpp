#include "webkit/HexText.h"

namespace webkit {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

// Strings cross as hexadecimal UTF-16 rather than as text, since the engine's string arguments
// cannot carry lone surrogates or NUL.
std::string Hex(const std::u16string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 4);
  for (const char16_t unit : text)
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
  return out;
}

std::u16string Unhex(const std::string& hex) {
  std::u16string out;
  out.reserve(hex.size() / 4);
  for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
    char16_t unit = 0;
    for (std::size_t k = 0; k < 4; ++k)
      unit = static_cast<char16_t>(unit << 4 | HexDigit(hex[i + k]));
    out += unit;
  }
  return out;
}

}  // namespace webkit

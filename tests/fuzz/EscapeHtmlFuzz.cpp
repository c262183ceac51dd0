// libFuzzer entry: the stand-in's HTML escaper. Its output is valid UTF-8 holding no character
// that HTML gives a meaning, and an HTML parser reads it back as the input, made valid.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Html.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The references the escaper writes, read as HTML reads them: a numeric reference to U+0080 to
// U+009F means the Windows-1252 character of that byte, not the control.
std::string ReadHtml(const std::string& html) {
  static const char32_t kWindows1252[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] != '&') {
      out += html[i++];
      continue;
    }
    const std::size_t end = html.find(';', i);
    Check(end != std::string::npos);
    const std::string name = html.substr(i + 1, end - i - 1);
    i = end + 1;
    if (name == "amp")
      out += '&';
    else if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else {
      Check(name.size() > 2 && name[0] == '#' && name[1] == 'x');
      char32_t code = static_cast<char32_t>(std::stoul(name.substr(2), nullptr, 16));
      if (code >= 0x80 && code <= 0x9F) code = kWindows1252[code - 0x80];
      char utf8[6];
      out.append(utf8, g_unichar_to_utf8(code, utf8));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string html = standin::EscapeHtml(text);
  Check(html.find('\0') == std::string::npos);
  Check(g_utf8_validate(html.data(), static_cast<gssize>(html.size()), nullptr));
  for (char c : {'<', '>', '"', '\''}) Check(html.find(c) == std::string::npos);
  // What the page shows is the input, with U+FFFD for what was not UTF-8 and for NUL.
  gchar* valid = size ? g_utf8_make_valid(text.data(), static_cast<gssize>(size)) : g_strdup("");
  Check(ReadHtml(html) == valid);
  g_free(valid);
  return 0;
}

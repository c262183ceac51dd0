#include "Html.h"

#include <glib.h>

#include "own/GLib.h"

namespace standin {

namespace {

// The escaper writes U+0080 to U+009F as references, which HTML reads as the Windows-1252
// characters of those bytes (&#x80; is a euro sign); they go back to being the characters.
std::string WithC1AsCharacters(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const std::string_view rest = escaped.substr(i);
    if (rest.size() >= 6 && rest.starts_with("&#x") && (rest[3] == '8' || rest[3] == '9') &&
        g_ascii_isxdigit(rest[4]) && rest[5] == ';') {
      out += '\xC2';
      out += static_cast<char>(0x80 | (rest[3] - '8') << 4 | g_ascii_xdigit_value(rest[4]));
      i += 5;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  if (text.empty()) return {};
  const own::GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  const own::GCharPtr escaped(g_markup_escape_text(valid.get(), -1));
  return WithC1AsCharacters(escaped.get());
}

}  // namespace standin

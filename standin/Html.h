// Making text safe to place inside an HTML page.
#pragma once

#include <string>
#include <string_view>

namespace standin {

// Escapes the characters that HTML gives a meaning (& < > " '), so that echoed input stays text
// in element content and in quoted attributes. Invalid UTF-8 and NUL become U+FFFD, since the
// pages are served as UTF-8; C0 controls but tab, newline and return, and U+007F, become
// character references.
std::string EscapeHtml(std::string_view text);

}  // namespace standin

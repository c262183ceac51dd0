// Crossings between the page's UTF-16 strings and the window's 8-bit (UTF-8) strings.
#pragma once

#include <string>

namespace dom {

// Never throw: an invalid sequence becomes U+FFFD.
std::u16string ToWide(const std::string& text);
std::string ToAnsi(const std::u16string& text);

}  // namespace dom

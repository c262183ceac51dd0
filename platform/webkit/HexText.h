// Strings between the program and the page script, as hexadecimal UTF-16 code units (four
// digits each), the encoding of js/Hex.js.
#pragma once

#include <string>

namespace webkit {

std::string Hex(const std::u16string& text);
// Every four characters are one unit; a character that is no hexadecimal digit counts as 0,
// and a last group of fewer than four is dropped.
std::u16string Unhex(const std::string& hex);

}  // namespace webkit

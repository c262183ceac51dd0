// A 5 x 7 pixel font for digits and capital letters, so the captcha needs no font files.
#pragma once

#include <array>
#include <string_view>

namespace standin {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Seven rows of five characters, '#' for ink. Lower-case letters share the capitals' glyphs;
// nullptr for a character the font does not have.
const std::array<std::string_view, kGlyphHeight>* FindGlyph(char c);

}  // namespace standin

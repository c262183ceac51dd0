// The desktop's clipboard (CLIPBOARD, what Ctrl+V pastes).
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Offers `text` (UTF-8) on the clipboard, as ClipboardText makes it, for as long as the program
// runs or until another program takes the clipboard.
void CopyToClipboard(const std::string& text);

// `text` (valid UTF-8) without the characters that act rather than read where it is pasted: C0
// controls but tab and line feed, DEL, C1 controls (escape sequences in a terminal), and the
// bidirectional embeddings, overrides and isolates (U+202A-U+202E, U+2066-U+2069), which make a
// text read otherwise than it is. A NUL is left out like the rest, so it cuts nothing.
std::string ClipboardText(std::string_view text);

}  // namespace ui

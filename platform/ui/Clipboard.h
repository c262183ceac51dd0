// The desktop's clipboard (CLIPBOARD, what Ctrl+V pastes).
#pragma once

#include <string>

namespace ui {

// Offers `text` (UTF-8) on the clipboard for as long as the program runs or until another
// program takes the clipboard.
void CopyToClipboard(const std::string& text);

}  // namespace ui

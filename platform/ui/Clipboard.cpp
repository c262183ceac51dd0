/*
 * Filters text in one pass over its UTF-8 bytes, copying or skipping a sequence at a time, and
 * gives GTK's clipboard only the filtered copy.
 */
#include "ui/Clipboard.h"

#include <gtkmm/clipboard.h>

#include <algorithm>

namespace ui {

std::string ClipboardText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Past the end this reads 0, which matches no dropped range, so a sequence cut short is kept.
    const auto byte = [&](std::size_t at) {
      return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    };
    const unsigned lead = byte(i);
    // Other multi-byte characters pass byte by byte: é (C3 A9) takes two rounds, both kept.
    std::size_t length = 1;
    bool dropped = false;
    if (lead < 0x80) {
      dropped = (lead < 0x20 && lead != '\t' && lead != '\n') || lead == 0x7F;
    } else if (lead == 0xC2) {
      length = 2;
      dropped = byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F;  // U+0080-U+009F
    } else if (lead == 0xE2) {
      length = 3;
      const unsigned second = byte(i + 1), third = byte(i + 2);
      // U+202E is E2 80 AE, so all three bytes are skipped together.
      dropped = (second == 0x80 && third >= 0xAA && third <= 0xAE) ||  // U+202A-U+202E
                (second == 0x81 && third >= 0xA6 && third <= 0xA9);    // U+2066-U+2069
    }
    length = std::min(length, text.size() - i);
    if (!dropped) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

void CopyToClipboard(const std::string& text) {
  Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text(ClipboardText(text));
}

}  // namespace ui

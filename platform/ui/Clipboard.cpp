/*
 * Puts text on GTK's CLIPBOARD selection, replacing what it held.
 */
#include "ui/Clipboard.h"

#include <gtkmm/clipboard.h>

namespace ui {

void CopyToClipboard(const std::string& text) {
  Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text(text);
}

}  // namespace ui

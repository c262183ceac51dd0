#include "ui/Panel.h"

namespace ui {

Panel::Panel(int width, int height, const std::string& caption) : layout_(width, height) {
  add(layout_);
  if (!caption.empty()) {
    caption_ = std::make_unique<Gtk::Label>(caption);
    layout_.Place(*caption_, {0, 0, width, height});
  }
  show_all_children();
}

}  // namespace ui

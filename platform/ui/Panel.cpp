#include "ui/Panel.h"

#include <gtkmm/cssprovider.h>

namespace ui {
namespace {

// A default panel's raised bevel, one pixel: the light edge top and left, the shadow bottom
// and right, in the classic button-face highlight and shadow colours. A panel of another
// colour keeps it; only its face changes.
const char* const kBevel = R"CSS(
.panel { border: 1px solid; border-color: #ffffff #a0a0a0 #a0a0a0 #ffffff; }
)CSS";

Glib::RefPtr<Gtk::CssProvider> Bevel() {
  static const Glib::RefPtr<Gtk::CssProvider> provider = [] {
    auto css = Gtk::CssProvider::create();
    css->load_from_data(kBevel);
    return css;
  }();
  return provider;
}

}  // namespace

Panel::Panel(int width, int height, const std::string& caption) : layout_(width, height) {
  // The children keep the panel's whole area, as laid out; the bevel lies beneath them.
  get_style_context()->add_class("panel");
  get_style_context()->add_provider(Bevel(), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  add(layout_);
  if (!caption.empty()) {
    caption_ = std::make_unique<Gtk::Label>(caption);
    layout_.Place(*caption_, {0, 0, width, height});
  }
  show_all_children();
}

}  // namespace ui

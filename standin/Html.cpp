#include "Html.h"

#include <glib.h>

#include "own/GLib.h"

namespace standin {

std::string EscapeHtml(std::string_view text) {
  if (text.empty()) return {};
  const own::GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  const own::GCharPtr escaped(g_markup_escape_text(valid.get(), -1));
  return escaped.get();
}

}  // namespace standin

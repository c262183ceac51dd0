/*
 * Installs an emission hook on the web view class's load-changed signal for the object's lifetime
 * and keeps the time of the first load start it sees.
 */
#include "FirstLoadStart.h"

#include <webkit2/webkit2.h>

namespace testing_support {
namespace {

// Sees every view's load-changed before any handler, which may end the emission.
gboolean OnLoadChanged(GSignalInvocationHint*, guint count, const GValue* values, gpointer at) {
  auto& first = *static_cast<std::optional<std::chrono::steady_clock::time_point>*>(at);
  if (count > 1 && g_value_get_enum(&values[1]) == WEBKIT_LOAD_STARTED && !first)
    first = std::chrono::steady_clock::now();
  // TRUE keeps the hook installed; FALSE would remove it before the destructor does.
  return TRUE;
}

}  // namespace

// The class reference comes first because g_signal_lookup finds the signal only once the class is
// initialised.
FirstLoadStart::FirstLoadStart()
    : type_(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW)),
      signal_(g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW)),
      hook_(g_signal_add_emission_hook(signal_, 0, OnLoadChanged, &at_, nullptr)) {}

FirstLoadStart::~FirstLoadStart() {
  g_signal_remove_emission_hook(signal_, hook_);
  g_type_class_unref(type_);
}

}  // namespace testing_support

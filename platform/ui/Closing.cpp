#include "ui/Closing.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <csignal>
#include <vector>

#include "ui/Dispatch.h"

namespace ui {
namespace {

bool closing = false;
GtkWidget* watched = nullptr;
bool eventHandlerSet = false;
std::vector<guint> signalSources;

std::list<std::function<void()>>& Listeners() {
  static std::list<std::function<void()>> listeners;
  return listeners;
}

// Sees every event before the toolkit does: under a modal grab the toolkit drops a close
// request for any other window, and the main window's close must end the run all the same.
void OnEvent(GdkEvent* event, gpointer) {
  if (event->type == GDK_DELETE && watched && event->any.window == gtk_widget_get_window(watched))
    RequestClose();
  gtk_main_do_event(event);
}

void ToToolkit(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

gboolean OnStopSignal(gpointer) {
  RequestClose();
  return G_SOURCE_CONTINUE;
}

}  // namespace

CloseScope::CloseScope() {
  closing = false;
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    signalSources.push_back(g_unix_signal_add(signal, OnStopSignal, nullptr));
}

CloseScope::~CloseScope() {
  for (guint source : signalSources) g_source_remove(source);
  signalSources.clear();
  if (eventHandlerSet) gdk_event_handler_set(ToToolkit, nullptr, nullptr);
  eventHandlerSet = false;
  watched = nullptr;
  // The run is over; what the process does next (another run, in tests) starts afresh, and
  // what the run's handlers held back is for a window that is gone.
  DiscardDeferred();
  closing = false;
}

void CloseScope::Watch(Gtk::Window& window) {
  watched = GTK_WIDGET(window.gobj());
  if (!eventHandlerSet) gdk_event_handler_set(OnEvent, nullptr, nullptr);
  eventHandlerSet = true;
}

void RequestClose() {
  if (closing) return;
  closing = true;
  // A copy: a listener may go away while the others run.
  const auto listeners = Listeners();
  for (const auto& onClose : listeners) onClose();
}

bool Closing() { return closing; }

CloseListener::CloseListener(std::function<void()> onClose)
    : entry_(Listeners().insert(Listeners().end(), std::move(onClose))) {}

CloseListener::~CloseListener() { Listeners().erase(entry_); }

}  // namespace ui

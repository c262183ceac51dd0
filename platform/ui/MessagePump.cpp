/*
 * Runs the default main context from inside a caller, so handlers can run before either function
 * returns.
 */
#include "ui/MessagePump.h"

#include <glib.h>

#include <memory>

#include "ui/Closing.h"

namespace ui {

void ProcessMessages() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // The flag lives on the heap: the wake-up source may outlive a wait that ended early.
  auto expired = std::make_shared<bool>(false);
  // The source owns this copy; its destroy callback deletes it, whether the timer fires or is
  // removed.
  auto* holder = new std::shared_ptr<bool>(expired);
  const guint source = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(limit.count()),
      [](gpointer data) {
        **static_cast<std::shared_ptr<bool>*>(data) = true;
        return G_SOURCE_REMOVE;
      },
      holder, [](gpointer data) { delete static_cast<std::shared_ptr<bool>*>(data); });
  ProcessMessages();
  bool reached = done();
  while (!reached && !*expired && !Closing()) {
    // Blocks until some source is ready; the timer guarantees a wake-up at the limit.
    g_main_context_iteration(nullptr, TRUE);
    reached = done();
  }
  // A timer that fired has already removed itself, so its id is no longer valid.
  if (!*expired) g_source_remove(source);
  return reached;
}

}  // namespace ui

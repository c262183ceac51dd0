#include "ui/Dispatch.h"

#include <glibmm/main.h>

#include <deque>
#include <exception>

#include "ui/Application.h"
#include "ui/Closing.h"

namespace ui {
namespace {
int callDepth = 0;
bool flushPending = false;

std::deque<std::function<void()>>& Deferred() {
  static std::deque<std::function<void()>> deferred;
  return deferred;
}

// Runs from the main loop rather than at the end of the call, so deferred handlers never
// cut into the middle of the handler that made the call.
void ScheduleFlush() {
  if (flushPending || Deferred().empty()) return;
  flushPending = true;
  Glib::signal_idle().connect_once([] {
    flushPending = false;
    auto batch = std::move(Deferred());
    Deferred().clear();
    for (auto& handler : batch) Dispatch(std::move(handler));
  });
}
}  // namespace

void Dispatch(std::function<void()> handler) {
  // Once the window is closed, nothing more runs.
  if (Closing()) return;
  if (callDepth > 0) {
    Deferred().push_back(std::move(handler));
    return;
  }
  try {
    handler();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

CallScope::CallScope() { ++callDepth; }

CallScope::~CallScope() {
  if (--callDepth == 0) ScheduleFlush();
}

bool InCall() { return callDepth > 0; }

void DiscardDeferred() { Deferred().clear(); }

}  // namespace ui

// Every event handler runs through here: errors go to the default handler, and what arrives
// while a synchronous call into the page waits is held back until that call has returned.
#pragma once

#include <functional>

namespace ui {

void Dispatch(std::function<void()> handler);

// Marks a synchronous wait for the browser; handlers arriving meanwhile are deferred.
class CallScope {
 public:
  CallScope();
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

bool InCall();

// Forgets the handlers still held back: their window is gone (the run ended).
void DiscardDeferred();

}  // namespace ui

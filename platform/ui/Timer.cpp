#include "ui/Timer.h"

#include <glibmm/main.h>

#include "ui/Dispatch.h"

namespace ui {

Timer::Timer(int intervalMs, bool enabled) : intervalMs_(intervalMs) { SetEnabled(enabled); }

Timer::~Timer() { connection_.disconnect(); }

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled)
    connection_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Timer::Tick), intervalMs_);
  else
    connection_.disconnect();
}

bool Timer::Tick() {
  Dispatch([this] {
    // A tick that arrives while this timer's own handler waits must not start it again.
    if (!enabled_ || running_ || !OnTimer) return;
    running_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{running_};
    OnTimer();
  });
  return true;
}

}  // namespace ui

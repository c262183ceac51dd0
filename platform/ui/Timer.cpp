#include "ui/Timer.h"

#include <glibmm/main.h>

#include "ui/Dispatch.h"

namespace ui {
namespace {
// How often a timer with the interval 0 looks at its condition.
constexpr int kReadyPollMs = 4;
}  // namespace

Timer::Timer(int intervalMs, bool enabled) : longestMs_(intervalMs), intervalMs_(intervalMs) {
  SetEnabled(enabled);
}

Timer::~Timer() {
  connection_.disconnect();
  firstLook_.disconnect();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) {
    connection_.disconnect();
    firstLook_.disconnect();
    return;
  }
  ticked_ = false;
  due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(longestMs_);
  connection_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Timer::Tick),
                                               intervalMs_ == 0 ? kReadyPollMs : intervalMs_);
  // What is ready already goes on at the next turn of the main loop, not a poll later.
  if (intervalMs_ == 0)
    firstLook_ = Glib::signal_timeout().connect([this] { return Tick() && false; }, 0);
}

bool Timer::Due() {
  if (intervalMs_ != 0) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now < due_ && (ticked_ || (Ready && !Ready()))) return false;
  ticked_ = true;
  due_ = now + std::chrono::milliseconds(longestMs_);
  return true;
}

bool Timer::Tick() {
  // A poll that would only be held back behind a call is skipped; the next one comes soon.
  if (intervalMs_ == 0 && InCall()) return true;
  Dispatch([this] {
    // A tick that arrives while this timer's own handler waits must not start it again.
    if (!enabled_ || running_ || !OnTimer || !Due()) return;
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

// A repeating timer with a millisecond interval, ticking into a handler while enabled.
#pragma once

#include <sigc++/connection.h>

#include <chrono>
#include <functional>

namespace ui {

class Timer {
 public:
  // `intervalMs` is also the timer's longest wait when its interval is later set to 0.
  Timer(int intervalMs, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  // Enabling a running timer changes nothing; enabling a stopped one starts a full interval.
  void SetEnabled(bool enabled);
  int Interval() const { return intervalMs_; }
  // Takes effect when the timer is next enabled. With 0, the first tick after enabling comes
  // as soon as `Ready` holds (looked at once, then every few milliseconds, never inside a call into
  // the page), and at the latest after the interval the timer was made with; later ticks of the
  // same run follow at that interval, so a handler that keeps failing is not retried at once.
  void SetInterval(int intervalMs) { intervalMs_ = intervalMs; }

  std::function<void()> OnTimer;
  std::function<bool()> Ready;

 private:
  bool Tick();
  bool Due();

  const int longestMs_;
  int intervalMs_;
  bool enabled_ = false;
  bool running_ = false;
  bool ticked_ = false;  // since enabled
  std::chrono::steady_clock::time_point due_;
  sigc::connection connection_;
  sigc::connection firstLook_;  // with the interval 0: the look at once, before the polls
};

}  // namespace ui

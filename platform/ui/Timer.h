// A repeating timer with a millisecond interval, ticking into a handler while enabled.
#pragma once

#include <sigc++/connection.h>

#include <functional>

namespace ui {

class Timer {
 public:
  Timer(int intervalMs, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  // Enabling a running timer changes nothing; enabling a stopped one starts a full interval.
  void SetEnabled(bool enabled);
  int Interval() const { return intervalMs_; }

  std::function<void()> OnTimer;

 private:
  bool Tick();

  int intervalMs_;
  bool enabled_ = false;
  bool running_ = false;
  sigc::connection connection_;
};

}  // namespace ui

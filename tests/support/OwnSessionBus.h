// Where no session bus runs but GLib would start one for the X display (dbus-launch is
// installed), a bus of the test process's own takes its place for the toolkit in this process.
// A bus started for the display dies with the test's X server, and GLib ends a process whose
// session bus went away with SIGTERM: a test that had passed would be reported killed.
#pragma once

#include <memory>

typedef struct _GDBusConnection GDBusConnection;

namespace testing_support {

class ChildProcess;

class OwnSessionBus {
 public:
  // Starts nothing where a session bus is set or GLib would not start one.
  OwnSessionBus();
  ~OwnSessionBus();
  OwnSessionBus(const OwnSessionBus&) = delete;
  OwnSessionBus& operator=(const OwnSessionBus&) = delete;

 private:
  std::unique_ptr<ChildProcess> daemon_;
  GDBusConnection* connection_ = nullptr;
};

}  // namespace testing_support

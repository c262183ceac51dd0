#include "OwnSessionBus.h"

#include <gio/gio.h>
#include <stdlib.h>

#include <string>

#include "ChildProcess.h"
#include "own/GLib.h"

namespace testing_support {
namespace {

bool GLibWouldStartABus() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime && g_file_test((std::string(runtime) + "/bus").c_str(), G_FILE_TEST_EXISTS))
    return false;
  const own::GCharPtr launcher(g_find_program_in_path("dbus-launch"));
  return launcher.get() != nullptr;
}

}  // namespace

OwnSessionBus::OwnSessionBus() {
  if (!GLibWouldStartABus()) return;
  daemon_ = std::make_unique<ChildProcess>(
      "/usr/bin/dbus-daemon",
      std::vector<std::string>{"--session", "--nofork", "--print-address=1"});
  const std::string address = daemon_->ReadLine(20000);
  if (address.empty()) return;
  // The toolkit's connection is GLib's one session connection, made here on this bus. Programs
  // the tests start still find no bus, as on the machine.
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (connection_) g_dbus_connection_set_exit_on_close(connection_, FALSE);
}

OwnSessionBus::~OwnSessionBus() {
  daemon_.reset();
  if (connection_) g_object_unref(connection_);
}

}  // namespace testing_support

#include "os/VersionProbe.h"

#include <sys/utsname.h>

#include <cstdio>
#include <utility>

namespace os {
namespace {

VersionProbe& Probe() {
  static VersionProbe probe;
  return probe;
}

// Linux is no member of the NT family, so the record names the other family and the kernel
// release; the crop offsets then take the values of every system outside NT.
bool SystemVersion(VersionInfo& info) {
  utsname name{};
  if (uname(&name) != 0) return false;
  int major = 0, minor = 0;
  std::sscanf(name.release, "%d.%d", &major, &minor);
  info = {kPlatformWindows, major, minor};
  return true;
}

}  // namespace

bool QueryVersion(VersionInfo& info) { return Probe() ? Probe()(info) : SystemVersion(info); }

void SetVersionProbe(VersionProbe probe) { Probe() = std::move(probe); }

}  // namespace os

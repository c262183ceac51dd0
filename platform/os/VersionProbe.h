// What the system says of its own version, in the shape the crop offsets are derived from.
#pragma once

#include <functional>

namespace os {

// Platform identifiers of the version record.
constexpr int kPlatformWin32s = 0;
constexpr int kPlatformWindows = 1;  // 95, 98, Me
constexpr int kPlatformNT = 2;

struct VersionInfo {
  int platformId = 0;
  int majorVersion = 0;
  int minorVersion = 0;
};

using VersionProbe = std::function<bool(VersionInfo&)>;

// Fills `info` and returns true, or returns false when the version cannot be read.
bool QueryVersion(VersionInfo& info);

// Tests put their own probe here; an empty function restores the system's.
void SetVersionProbe(VersionProbe probe);

}  // namespace os

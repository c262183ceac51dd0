/*
 * Folds the probed system version into one number that selects the captcha offsets.
 */
#include "Platform.h"

#include "os/VersionProbe.h"

std::int32_t OSVersionNumber = 0;
std::int32_t CaptchaCropLeft = 231;
std::int32_t CaptchaTrimLeft = 1;

void DetectPlatform() {
  OSVersionNumber = 0;
  os::VersionInfo info;
  // A failed probe leaves both offsets as they were.
  if (!os::QueryVersion(info)) return;
  if (info.platformId == os::kPlatformNT)
    OSVersionNumber = info.majorVersion * 10 + info.minorVersion;
  // Version 5.1 gives 51 and takes the else branch, as does a non-NT platform's 0.
  if (OSVersionNumber > 51) {
    CaptchaCropLeft = 227;
    CaptchaTrimLeft = 1;
  } else {
    CaptchaCropLeft = 230;
    CaptchaTrimLeft = 0;
  }
}

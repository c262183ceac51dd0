#include "Platform.h"

#include "os/VersionProbe.h"

std::int32_t OSVersionNumber = 0;
std::int32_t CaptchaCropLeft = LookupPage{}.unknownSystemOffsets.cropLeft;
std::int32_t CaptchaTrimLeft = LookupPage{}.unknownSystemOffsets.trimLeft;

void DetectPlatform(const LookupPage& page) {
  OSVersionNumber = 0;
  os::VersionInfo info;
  if (!os::QueryVersion(info)) {
    CaptchaCropLeft = page.unknownSystemOffsets.cropLeft;
    CaptchaTrimLeft = page.unknownSystemOffsets.trimLeft;
    return;
  }
  if (info.platformId == os::kPlatformNT)
    OSVersionNumber = info.majorVersion * 10 + info.minorVersion;
  const CaptchaOffsets& offsets =
      OSVersionNumber > 51 ? page.laterSystemOffsets : page.earlySystemOffsets;
  CaptchaCropLeft = offsets.cropLeft;
  CaptchaTrimLeft = offsets.trimLeft;
}

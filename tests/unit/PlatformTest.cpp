// The platform probe and the crop offsets it sets, over every kind of system answer.
#include <gtest/gtest.h>

#include "Platform.h"
#include "os/VersionProbe.h"

namespace {

struct Case {
  const char* system;
  bool answers;
  os::VersionInfo info;
  int version, cropLeft, trimLeft;
};

TEST(DetectPlatform, SetsTheCropOffsetsForEachSystem) {
  const Case cases[] = {
      {"Windows XP", true, {os::kPlatformNT, 5, 1}, 51, 230, 0},
      {"Windows Server 2003", true, {os::kPlatformNT, 5, 2}, 52, 227, 1},
      {"Windows Vista", true, {os::kPlatformNT, 6, 0}, 60, 227, 1},
      {"Windows 2000", true, {os::kPlatformNT, 5, 0}, 50, 230, 0},
      {"Windows 98", true, {os::kPlatformWindows, 4, 10}, 0, 230, 0},
      {"failed probe", false, {}, 0, 231, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    OSVersionNumber = 99;
    CaptchaCropLeft = 231;
    CaptchaTrimLeft = 1;
    os::SetVersionProbe([&](os::VersionInfo& info) {
      info = c.info;
      return c.answers;
    });
    DetectPlatform(LookupPage{});
    EXPECT_EQ(OSVersionNumber, c.version);
    EXPECT_EQ(CaptchaCropLeft, c.cropLeft);
    EXPECT_EQ(CaptchaTrimLeft, c.trimLeft);
  }
  os::SetVersionProbe({});
}

TEST(DetectPlatform, LinuxCountsAsASystemOutsideTheNtFamily) {
  os::VersionInfo info;
  ASSERT_TRUE(os::QueryVersion(info));
  EXPECT_NE(info.platformId, os::kPlatformNT);
  DetectPlatform(LookupPage{});
  EXPECT_EQ(OSVersionNumber, 0);
  EXPECT_EQ(CaptchaCropLeft, 230);
  EXPECT_EQ(CaptchaTrimLeft, 0);
}

}  // namespace

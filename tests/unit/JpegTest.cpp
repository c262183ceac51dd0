// jpeg::Decode and jpeg::Encode: round trips, and every kind of bad body fails whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "jpeg/Jpeg.h"

namespace {

// Smooth colour gradients: what a JPEG keeps well, so decoded pixels stay close to the source.
jpeg::Picture Gradient(int width, int height) {
  jpeg::Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      picture.rgb.push_back(static_cast<std::uint8_t>(x * 255 / width));
      picture.rgb.push_back(static_cast<std::uint8_t>(y * 255 / height));
      picture.rgb.push_back(static_cast<std::uint8_t>(128));
    }
  return picture;
}

class JpegRoundTrip : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(JpegRoundTrip, KeepsTheSizeAndThePixelsApproximately) {
  const auto [width, height] = GetParam();
  const jpeg::Picture source = Gradient(width, height);
  const jpeg::Picture decoded = jpeg::Decode(jpeg::Encode(source, 95));
  ASSERT_EQ(decoded.width, width);
  ASSERT_EQ(decoded.height, height);
  ASSERT_EQ(decoded.rgb.size(), source.rgb.size());
  long total = 0;
  int worst = 0;
  for (size_t i = 0; i < source.rgb.size(); ++i) {
    const int difference = std::abs(int{decoded.rgb[i]} - int{source.rgb[i]});
    total += difference;
    worst = std::max(worst, difference);
  }
  EXPECT_LT(static_cast<double>(total) / source.rgb.size(), 2.0);
  EXPECT_LT(worst, 24);
}

// The captcha's size, a picture smaller than one 8 x 8 block, and odd sides.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegRoundTrip,
                         ::testing::Values(std::pair{204, 54}, std::pair{3, 2},
                                           std::pair{101, 33}));

std::string Valid() { return jpeg::Encode(Gradient(64, 48), 90); }

// A valid picture whose frame header claims another size.
std::string ClaimingSize(int width, int height) {
  std::string bytes = Valid();
  const size_t sof = bytes.find("\xFF\xC0");
  bytes[sof + 5] = static_cast<char>(height >> 8);
  bytes[sof + 6] = static_cast<char>(height & 0xFF);
  bytes[sof + 7] = static_cast<char>(width >> 8);
  bytes[sof + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}

struct BadBody {
  const char* name;
  std::string bytes;
  const char* fragment;
};

void PrintTo(const BadBody& body, std::ostream* os) { *os << body.name; }

class JpegDecodeRejects : public ::testing::TestWithParam<BadBody> {};

TEST_P(JpegDecodeRejects, WithAReadableMessage) {
  try {
    const jpeg::Picture picture = jpeg::Decode(GetParam().bytes);
    ADD_FAILURE() << "decoded " << picture.width << " x " << picture.height;
  } catch (const jpeg::Error& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("The picture could not be decoded: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().fragment), std::string::npos) << message;
    EXPECT_EQ(message.find("(): "), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, JpegDecodeRejects,
    ::testing::Values(
        BadBody{"Empty", "", "empty"},
        BadBody{"Html", "<!DOCTYPE html><html><body>Service unavailable</body></html>",
                "Not a JPEG file"},
        BadBody{"Truncated", Valid().substr(0, Valid().size() / 2), "Premature end"},
        BadBody{"GarbageAfterStartOfImage", std::string("\xFF\xD8garbage!", 10), "no picture"},
        BadBody{"TooWide", ClaimingSize(40000, 10), "40000 x 10 pixels is not plausible"},
        BadBody{"TooManyPixels", ClaimingSize(20000, 20000), "not plausible"}),
    [](const ::testing::TestParamInfo<BadBody>& info) { return info.param.name; });

// Pictures cut short whose headers declare sizes about the bound: up to 4096 x 1024 pixels and
// 4096 a side the decode is tried (and finds the data missing); beyond, the header alone is
// refused.
struct Declared {
  const char* name;
  int width, height;
  bool refused;
};

void PrintTo(const Declared& declared, std::ostream* os) { *os << declared.name; }

class JpegDecodeBound : public ::testing::TestWithParam<Declared> {};

// Lowers VmHWM to the resident size now, so that the next read gives the peak since.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, field.size(), field) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

TEST_P(JpegDecodeBound, RefusesALargerHeaderBeforeTakingMemoryForItsPixels) {
  const Declared& declared = GetParam();
  std::string bytes = ClaimingSize(declared.width, declared.height);
  bytes.resize(bytes.size() / 2);
  const std::string size =
      std::to_string(declared.width) + " x " + std::to_string(declared.height) + " pixels";
  ResetPeak();
  const long before = StatusKb("VmRSS:");
  try {
    jpeg::Decode(bytes);
    ADD_FAILURE() << "a picture cut short decoded";
  } catch (const jpeg::Error& e) {
    const std::string message = e.what();
    if (declared.refused) {
      EXPECT_EQ(message,
                "The picture could not be decoded: its size of " + size + " is not plausible.");
      // Three bytes a pixel would be 12 MB at the least past the bound.
      EXPECT_LT(StatusKb("VmHWM:") - before, 4 * 1024);
    } else {
      EXPECT_NE(message.find("Premature end"), std::string::npos) << message;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegDecodeBound,
                         ::testing::Values(Declared{"TenThousandSquare", 10000, 10000, true},
                                           Declared{"FourMegapixelsSquare", 2048, 2048, false},
                                           Declared{"FourMegapixelsWide", 4096, 1024, false},
                                           Declared{"FourMegapixelsTall", 1024, 4096, false},
                                           Declared{"OneRowOverFourMegapixels", 2048, 2049, true},
                                           Declared{"OneColumnOverTheSide", 4097, 1, true},
                                           Declared{"OneRowOverTheSide", 1, 4097, true}),
                         [](const ::testing::TestParamInfo<Declared>& info) {
                           return info.param.name;
                         });

}  // namespace

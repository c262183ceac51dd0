// JPEG pictures to and from 8-bit RGB pixels, for the captcha download and the stand-in site.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace jpeg {

// Raised for a body that is not a JPEG picture or whose data is damaged.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Tightly packed rows, three bytes a pixel (R, G, B), top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Decodes the whole picture from memory; throws jpeg::Error with the decoder's message. A
// picture of more than kMaxDecodedPixels, or with a side above kMaxDecodedSide, is refused from
// its header, before any memory is taken for its pixels.
inline constexpr int kMaxDecodedSide = 4096;
inline constexpr long long kMaxDecodedPixels = 4096 * 1024;
Picture Decode(const std::string& bytes);

// Encodes at the given quality (1-100).
std::string Encode(const Picture& picture, int quality);

}  // namespace jpeg

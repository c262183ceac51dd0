// libFuzzer entry: any bytes must either decode or raise jpeg::Error, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "jpeg/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const jpeg::Picture picture =
        jpeg::Decode(std::string(reinterpret_cast<const char*>(data), size));
    // A decoded picture must be exactly as large as it says.
    if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
      __builtin_trap();
  } catch (const jpeg::Error&) {
  }
  return 0;
}

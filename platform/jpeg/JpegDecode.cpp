// Decoding with libjpeg-turbo's TurboJPEG API; a damaged picture is an error, never half a picture.
#include <turbojpeg.h>

#include <memory>
#include <string>

#include "jpeg/Jpeg.h"
#include "l10n/Translate.h"
#include "own/Handle.h"

namespace jpeg {
namespace {

using Handle = own::Handle<void, tjDestroy>;

[[noreturn]] void Fail(const std::string& reason) {
  throw Error(l10n::Format(_("The picture could not be decoded: %s"), {reason}));
}

// TurboJPEG prefixes its own messages with the function name ("tjDecompress2(): ..."), which
// means nothing to a user; libjpeg's messages ("Premature end of JPEG file") are kept as they are.
[[noreturn]] void FailWith(tjhandle handle) {
  std::string message = tjGetErrorStr2(handle);
  if (auto pos = message.find("(): "); pos != std::string::npos && message.compare(0, 2, "tj") == 0)
    message.erase(0, pos + 4);
  // The library's own words come last, as they are.
  Fail(message);
}

}  // namespace

Picture Decode(const std::string& bytes) {
  if (bytes.empty()) Fail(_("the data is empty."));
  Handle handle(tjInitDecompress());
  if (!handle) FailWith(nullptr);

  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) !=
      0)
    FailWith(handle.get());
  // A stream of tables alone (as in Motion JPEG) passes the header check with a size of zero.
  if (width <= 0 || height <= 0) Fail(_("the data holds no picture."));
  // The captcha is a few hundred pixels; a header that declares more is hostile or broken, and
  // honouring it would take hundreds of megabytes before the data turns out to be missing.
  if (width > kMaxDecodedSide || height > kMaxDecodedSide ||
      static_cast<long long>(width) * height > kMaxDecodedPixels)
    Fail(l10n::Format(_("its size of %s x %s pixels is not plausible."),
                      {std::to_string(width), std::to_string(height)}));

  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  // Stop on warnings too: truncated or corrupt entropy data is only a warning to libjpeg, which
  // would otherwise fill the rest with grey and report success. LIMITSCANS bounds the work a
  // crafted progressive file can cause.
  if (tjDecompress2(handle.get(), data, size, picture.rgb.data(), width, 0, height, TJPF_RGB,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    FailWith(handle.get());
  return picture;
}

}  // namespace jpeg

// Encoding with libjpeg-turbo's TurboJPEG API, full-resolution colour (4:4:4) so that thin
// captcha strokes keep their colour.
#include <turbojpeg.h>

#include <memory>
#include <string>

#include "jpeg/Jpeg.h"
#include "l10n/Translate.h"
#include "own/Handle.h"

namespace jpeg {
namespace {

using Handle = own::Handle<void, tjDestroy>;

using Buffer = own::Handle<unsigned char, tjFree>;

[[noreturn]] void Fail(const std::string& reason) {
  throw Error(l10n::Format(_("The picture could not be encoded: %s"), {reason}));
}

}  // namespace

std::string Encode(const Picture& picture, int quality) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
    Fail(_("its size does not match its pixels."));
  if (quality < 1 || quality > 100) Fail(_("the quality must be between 1 and 100."));

  Handle handle(tjInitCompress());
  if (!handle) Fail(tjGetErrorStr2(nullptr));
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const int rc = tjCompress2(handle.get(), picture.rgb.data(), picture.width, 0, picture.height,
                             TJPF_RGB, &out, &outSize, TJSAMP_444, quality, 0);
  // TurboJPEG may have allocated the buffer even when it reports failure.
  const Buffer owned(out);
  if (rc != 0) Fail(tjGetErrorStr2(handle.get()));
  return std::string(reinterpret_cast<const char*>(out), outSize);
}

}  // namespace jpeg

#include "CaptchaCapture.h"

#include <optional>

#include "Crop.h"
#include "WebUtils.h"

namespace {

CropRect Need(const std::optional<dom::Box>& box) {
  return box ? CaptchaAt(box->left, box->top) : CaptchaBand();
}

}  // namespace

void CaptureCaptcha(dom::Browser& Browser, dom::Document& Document, gfx::Bitmap& Target) {
  std::optional<dom::Box> box = Document.ImageBoxByFileName(kCaptchaFileName);
  gfx::Bitmap snapshot = CapturePageScaled(Browser, 1.0, Need(box));
  // A page that moved while it was scrolled through (a block above grew, a script placed the
  // picture late) may show it in its old place in some tiles and its new one in others.
  if (std::optional<dom::Box> after = Document.ImageBoxByFileName(kCaptchaFileName); after != box) {
    box = after;
    snapshot = CapturePageScaled(Browser, 1.0, Need(box));
    box = Document.ImageBoxByFileName(kCaptchaFileName);
  }
  if (box)
    CropCaptchaAt(snapshot, Target, box->left, box->top);
  else
    ExtractCaptcha(snapshot, Target);
}

#include "CaptchaCapture.h"

#include <optional>

#include "Crop.h"
#include "WebUtils.h"
#include "dom/Strings.h"

namespace {

CropRect Need(const LookupPage& page, const std::optional<dom::Box>& box) {
  return box ? CaptchaAt(page, box->left, box->top) : CaptchaBand(page);
}

}  // namespace

void CaptureCaptcha(const LookupPage& Page, dom::Browser& Browser, dom::Document& Document,
                    gfx::Bitmap& Target) {
  const std::u16string fileName = dom::ToWide(Page.captchaFileName);
  std::optional<dom::Box> box = Document.ImageBoxByFileName(fileName);
  gfx::Bitmap snapshot = CapturePageScaled(Browser, 1.0, Need(Page, box));
  // A page that moved while it was scrolled through (a block above grew, a script placed the
  // picture late) may show it in its old place in some tiles and its new one in others.
  // Such a page may move it yet again, so within the bounds the second capture takes the whole
  // page, and the cut at the box last read finds the picture wherever it went.
  if (std::optional<dom::Box> after = Document.ImageBoxByFileName(fileName); after != box) {
    box = after;
    const bool whole = WithinSnapshotBounds(GetPageSize(Browser));
    snapshot =
        CapturePageScaled(Browser, 1.0, whole ? std::nullopt : std::optional(Need(Page, box)));
    box = Document.ImageBoxByFileName(fileName);
  }
  if (box)
    CropCaptchaAt(Page, snapshot, Target, box->left, box->top);
  else
    ExtractCaptcha(Page, snapshot, Target);
}

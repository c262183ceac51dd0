// The direct download of the captcha picture: fetched by HTTP, decoded in memory, shown in Image1.
#include <cstddef>
#include <string>

#include "Main.h"
#include "gfx/Bitmap.h"
#include "jpeg/Jpeg.h"
#include "ui/MessageBox.h"

namespace {

// The whole picture is decoded before the box sees any of it, so a damaged one is an error and
// never half a picture.
gfx::Bitmap DecodeCaptcha(const std::string& body) {
  const jpeg::Picture picture = jpeg::Decode(body);
  return gfx::FromRgb(picture.width, picture.height, picture.rgb.data(),
                      static_cast<std::size_t>(picture.width) * 3);
}

}  // namespace

void TMainForm::BitBtn1Click() {
  std::string body;
  // Blocks the GUI thread, bounded by the time limit: no click or tick can run amid a download.
  try {
    body = net::HttpGet(settings_.CaptchaImageUrl(), IdHTTP1, settings_.downloadTimeout.count());
  } catch (...) {
    ui::ShowMessage("Image was not found");
    return;
  }
  Image1.SetPicture(DecodeCaptcha(body));
  Image1.Repaint();
}

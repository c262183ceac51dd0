/*
 * Builds the pictures and pages that tests hold captured output against. gfx::Bitmap is the common
 * form: ServedCaptcha fills one from a fetched JPEG, SamePicture compares two, and AsScreenPixels
 * turns one into the colour order of a screen grab. LongTextPage stands apart: it only assembles
 * HTML, the same text for the same arguments.
 */
#include "Pictures.h"

#include "jpeg/Jpeg.h"
#include "net/HttpGet.h"

namespace testing_support {

gfx::Bitmap ServedCaptcha(const std::string& url) {
  const jpeg::Picture picture = jpeg::Decode(net::HttpGet(url, {"image/jpeg", "test"}, 5000));
  gfx::Bitmap bitmap(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Three bytes per pixel, row after row: in a picture 100 wide, (5, 2) starts at byte 3 * 205
      // = 615.
      const std::uint8_t* p = &picture.rgb[3 * (y * picture.width + x)];
      // Red goes into the lowest byte: hex bytes 12, 34, 56 become 0x563412.
      bitmap.SetPixel(x, y, p[0] | (p[1] << 8) | (p[2] << 16));
    }
  return bitmap;
}

bool SamePicture(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

ScreenPixels AsScreenPixels(const gfx::Bitmap& picture) {
  ScreenPixels pixels{picture.Width(), picture.Height(), {}};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const gfx::Color c = picture.Pixel(x, y);
      // Swaps red and blue around green: 0x563412 becomes 0x123456. Appending puts the pixels in
      // row order, so y must stay the outer loop.
      pixels.rgb.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    }
  return pixels;
}

std::string LongTextPage(int width, int height, int paragraphs, int rows) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  // flow-root keeps the children's margins inside the fixed-size body. The table leaves room for
  // its own 10px margins: a width of 800 gives 780.
  std::string html =
      "<!DOCTYPE html><html><head><style>html,body{margin:0}"
      "body{width:" +
      w + "px;height:" + h +
      "px;font:14px sans-serif;overflow:hidden;display:flow-root}"
      "table{border-collapse:collapse;width:" +
      std::to_string(width - 20) +
      "px;margin:10px}td,th{border:1px solid #888;padding:3px}</style></head><body>";
  for (int i = 0; i < paragraphs; ++i)
    html +=
        "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
        "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud "
        "exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat. Duis aute irure "
        "dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla.</p>";
  html += "<table><tr><th>Cod</th><th>Denumire</th><th>Adresa</th><th>Stare</th></tr>";
  for (int row = 0; row < rows; ++row)
    html += "<tr><td>" + std::to_string(1000000 + row * 7919) + "</td><td>Societatea " +
            std::to_string(row) + " SRL</td><td>Strada Exemplu nr. " + std::to_string(row) +
            ", Bucuresti</td><td>" + (row % 3 ? "activa" : "radiata") + "</td></tr>";
  return html + "</table></body></html>";
}

}  // namespace testing_support

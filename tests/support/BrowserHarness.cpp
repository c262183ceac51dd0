/*
 * Lets a test drive the browser control in straight-line code: the window is shown and mapped
 * first, then each wait runs the message pump until the browser reaches the wanted state or the
 * limit passes. RegionOf stands apart from that and copies pixels one at a time.
 */
#include "BrowserHarness.h"

#include <cstdint>
#include <vector>

#include "dom/Strings.h"
#include "ui/MessagePump.h"

namespace testing_support {

BrowserHarness::BrowserHarness(int width, int height, unsigned memoryLimitMb)
    : browser(std::chrono::milliseconds(10000), memoryLimitMb), layout_(width, height) {
  window_.add(layout_);
  layout_.Place(browser.Widget(), {0, 0, width, height});
  window_.set_resizable(false);
  window_.show_all();
  // The viewport has no size until the window is mapped.
  ui::PumpUntil([&] { return window_.get_mapped(); }, std::chrono::milliseconds(5000));
}

BrowserHarness::~BrowserHarness() { window_.hide(); }

bool BrowserHarness::Load(const std::string& url) {
  browser.Navigate(dom::ToWide(url));
  return WaitComplete();
}

bool BrowserHarness::WaitComplete(int limitMs) {
  return ui::PumpUntil([&] { return browser.ReadyState() == 4; },
                       std::chrono::milliseconds(limitMs));
}

// Each pixel goes out with its colour's low byte first, so 0xFF8040 becomes the bytes 40, 80, FF.
// Rows are packed without padding, which is why the stride given at the end is exactly three times
// the width.
gfx::Bitmap RegionOf(const gfx::Bitmap& picture, int x, int y, int width, int height) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(3 * static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const gfx::Color c = picture.Pixel(x + column, y + row);
      rgb.insert(rgb.end(),
                 {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8 & 0xFF),
                  static_cast<std::uint8_t>(c >> 16 & 0xFF)});
    }
  return gfx::FromRgb(width, height, rgb.data(), 3 * static_cast<std::size_t>(width));
}

}  // namespace testing_support

#include "BrowserHarness.h"

#include "dom/Strings.h"
#include "ui/MessagePump.h"

namespace testing_support {

BrowserHarness::BrowserHarness(int width, int height)
    : browser(std::chrono::milliseconds(10000)), layout_(width, height) {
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

void PumpFor(int ms) {
  ui::PumpUntil([] { return false; }, std::chrono::milliseconds(ms));
}

}  // namespace testing_support

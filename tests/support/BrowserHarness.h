// A shown window holding the browser control at the program's size, for tests of page access.
#pragma once

#include <gtkmm/window.h>

#include <string>

#include "Wait.h"
#include "gfx/Bitmap.h"
#include "ui/Layout.h"
#include "webkit/WebBrowser.h"

namespace testing_support {

class BrowserHarness {
 public:
  // The browser's viewport size defaults to the program's 329 x 57, its page's memory limit to
  // the program's default.
  explicit BrowserHarness(int width = 329, int height = 57, unsigned memoryLimitMb = 1024);
  ~BrowserHarness();

  // Navigates and pumps until the page is complete; false when it is not within 10 s.
  bool Load(const std::string& url);
  // Pumps until the ready state is exactly 4.
  bool WaitComplete(int limitMs = 10000);

  webkit::WebBrowser browser;

 private:
  Gtk::Window window_;
  ui::Layout layout_;
};

// The `width` x `height` rectangle of `picture` at (x, y), white past its edges: a cut made
// pixel by pixel, without the program's routines, for the pictures that tests expect.
gfx::Bitmap RegionOf(const gfx::Bitmap& picture, int x, int y, int width, int height);

}  // namespace testing_support

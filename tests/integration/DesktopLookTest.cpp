// The built program under the desktop's look, on X servers of the tests' own: a dark theme
// leaves the text on the window's fixed backgrounds readable, and a larger text size reaches
// the message boxes while the window keeps its laid-out faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "PrivateDisplay.h"
#include "Wait.h"
#include "XDisplay.h"

using namespace testing_support;

namespace {

const std::string kCode = "AB12C";

double Luminance(std::uint32_t rgb) {
  const auto channel = [](unsigned value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

// The contrast ratio of two colours, 1 to 21, as accessibility guidelines count it.
double Contrast(std::uint32_t a, std::uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

struct Ink {
  std::uint32_t background = 0;  // the commonest colour
  int readable = 0;              // pixels at 4.5:1 or more against it
  double best = 1;               // the highest contrast of any pixel against it
};

Ink InkOn(const ScreenPixels& pixels) {
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t rgb : pixels.rgb) ++counts[rgb];
  Ink ink;
  int most = 0;
  for (const auto& [rgb, count] : counts)
    if (count > most) most = count, ink.background = rgb;
  for (std::uint32_t rgb : pixels.rgb) {
    const double contrast = Contrast(rgb, ink.background);
    ink.best = std::max(ink.best, contrast);
    if (contrast >= 4.5) ++ink.readable;
  }
  return ink;
}

void Xdotool(const std::string& display, const std::string& arguments) {
  ASSERT_EQ(std::system(("DISPLAY=" + display + " xdotool " + arguments).c_str()), 0) << arguments;
}

void ClickAt(const std::string& display, const WindowBox& window, int x, int y) {
  Xdotool(display, "mousemove " + std::to_string(window.x + x) + " " +
                       std::to_string(window.y + y) + " click 1");
}

// Waits until two readings agree that lie longer apart than the theme's transitions (200 ms
// from a control's enabling to its new face): a window just mapped may still be painting.
ScreenPixels Settled(const std::function<ScreenPixels()>& grab) {
  ScreenPixels last = grab();
  WaitFor(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ScreenPixels now = grab();
        return std::exchange(last, std::move(now)).rgb == last.rgb;
      },
      8000);
  return last;
}

// The captcha step is over once "Verifica" is enabled (its caption darkens) and the captcha
// picture is drawn.
bool CaptchaStepOver(XDisplay& display, const WindowBox& window) {
  const ScreenPixels captcha = display.Grab(window.x + 6, window.y + 6, 204, 54);
  const auto drawn = std::count_if(captcha.rgb.begin(), captcha.rgb.end(),
                                   [](std::uint32_t rgb) { return rgb != 0xFFFFFF; });
  return drawn > 1000 && InkOn(display.Grab(window.x + 362, window.y + 7, 109, 22)).best > 7;
}

// Where the theme cannot choose the background (the white panel, the light grey fields), the
// text and the help glyph stay black; a cursor alone (some twenty pixels) does not pass.
TEST(DesktopLook, DarkThemeLeavesTheTextOnFixedBackgroundsReadable) {
  PrivateXServer x(1024, 768);
  XDisplay display(x.Name());
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", kCode});
  const std::string host = StartStandin(standin);
  ChildProcess program(PELVORIK_PATH, {"12345674"},
                       {{"PELVORIK_HOST", host},
                        {"DISPLAY", x.Name()},
                        {"GTK_THEME", "Adwaita:dark"},
                        {"PELVORIK_CAPTCHA_SETTLE_MS", "0"}});
  const WindowBox window = display.WaitForWindow("Tarvendo", program.Pid(), 20000);
  ASSERT_TRUE(window);
  // Typed only once the captcha step is over, which selects what the field holds as it puts
  // the focus there.
  ASSERT_TRUE(WaitFor([&] { return CaptchaStepOver(display, window); }, 20000));
  ClickAt(x.Name(), window, 312 + 21, 9 + 12);
  Xdotool(x.Name(), "type " + kCode);

  struct Place {
    const char* name;
    int left, top, width, height;
    std::uint32_t background;
    int readable;  // pixels at least
  };
  // Inside each control's frame.
  const Place places[] = {{"kaptcha", 314, 11, 39, 20, 0xE5E5E5, 40},
                          {"CIF", 258, 38, 95, 20, 0xE5E5E5, 40},
                          {"help glyph", 486, 7, 53, 22, 0xFFFFFF, 10}};
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const Ink ink = InkOn(Settled([&] {
      return display.Grab(window.x + place.left, window.y + place.top, place.width, place.height);
    }));
    std::printf("%s: background %06X, best contrast %.2f, readable pixels %d\n", place.name,
                ink.background, ink.best, ink.readable);
    EXPECT_EQ(ink.background, place.background);
    EXPECT_GE(ink.best, 7.0);
    EXPECT_GE(ink.readable, place.readable);
  }
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
}

struct Look {
  WindowBox box;          // the help box
  ScreenPixels controls;  // the panel right of the captcha, its fields and lamps blanked
  int windowWidth = 0, windowHeight = 0;
};

// The window and its help box at a screen resolution of `dpi`.
Look LookAt(int dpi) {
  Look look;
  PrivateXServer x(1280, 1024);
  x.SetResources("Xft.dpi: " + std::to_string(dpi) + "\n");
  XDisplay display(x.Name());
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", kCode});
  const std::string host = StartStandin(standin);
  // Without the theme's animations: a control's change of state (the window becoming active, a
  // button enabled) would otherwise be drawn over frames that a slow machine spreads out.
  TempDir config;
  config.Write("gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n");
  ChildProcess program(PELVORIK_PATH, {"12345674"},
                       {{"PELVORIK_HOST", host},
                        {"DISPLAY", x.Name()},
                        {"XDG_CONFIG_HOME", config.Path()},
                        {"PELVORIK_CAPTCHA_SETTLE_MS", "0"}});
  const WindowBox window = display.WaitForWindow("Tarvendo", program.Pid(), 20000);
  EXPECT_TRUE(window);
  if (!window) return look;
  look.windowWidth = window.width;
  look.windowHeight = window.height;
  // Once the captcha step has enabled "Verifica" and the lamp has gone out, nothing in the
  // panel changes but a field's cursor.
  const auto grab = [&] {
    ScreenPixels pixels = display.Grab(window.x + 213, window.y, 552 - 213, 66);
    const auto blank = [&](int left, int top, int width, int height) {
      for (int y = top; y < top + height; ++y)
        for (int x = left - 213; x < left - 213 + width; ++x) pixels.rgb[y * pixels.width + x] = 0;
    };
    blank(312, 9, 43, 24);   // kaptcha
    blank(256, 36, 99, 24);  // CIF
    blank(488, 37, 49, 17);  // the lamps
    return pixels;
  };
  EXPECT_TRUE(WaitFor([&] { return CaptchaStepOver(display, window); }, 20000));
  // The pointer on a bare spot of the panel gives the window the keyboard, as the display does
  // without a window manager, so that its controls are drawn as in an active window whatever
  // came before.
  Xdotool(x.Name(),
          "mousemove " + std::to_string(window.x + 545) + " " + std::to_string(window.y + 45));
  look.controls = Settled(grab);
  ClickAt(x.Name(), window, 484 + 28, 5 + 13);
  std::vector<WindowBox> windows;
  EXPECT_TRUE(WaitFor(
      [&] { return (windows = display.FindWindows("Tarvendo", program.Pid())).size() == 2; },
      15000));
  if (windows.size() == 2)
    look.box = windows.back().id == window.id ? windows.front() : windows.back();
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
  return look;
}

// Two pixels apart by more than the step or two that the toolkit's gradients vary by between
// runs; a glyph moved or resized differs by far more.
bool Apart(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 8) return true;
  return false;
}

TEST(DesktopLook, TextSizeReachesTheMessageBoxesAndLeavesTheWindowAsLaidOut) {
  const Look at96 = LookAt(96), at144 = LookAt(144);
  std::printf("help box: %dx%d at 96 dpi, %dx%d at 144 dpi\n", at96.box.width, at96.box.height,
              at144.box.width, at144.box.height);
  ASSERT_TRUE(at96.box && at144.box);
  // Ten lines of text make most of the box: its text is larger, and so is the box (the text
  // by half; the frame and the button's margins less).
  EXPECT_GE(at144.box.width * 10, at96.box.width * 13);
  EXPECT_GE(at144.box.height * 10, at96.box.height * 12);
  EXPECT_EQ(at144.windowWidth, at96.windowWidth);
  EXPECT_EQ(at144.windowHeight, at96.windowHeight);
  ASSERT_EQ(at144.controls.rgb.size(), at96.controls.rgb.size());
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  for (std::size_t i = 0; i < at96.controls.rgb.size(); ++i)
    if (Apart(at96.controls.rgb[i], at144.controls.rgb[i])) {
      const int x = static_cast<int>(i) % at96.controls.width + 213,
                y = static_cast<int>(i) / at96.controls.width;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_LT(right, 0) << "the window's controls changed between x " << left << " and " << right
                      << ", y " << top << " and " << bottom;
}

}  // namespace

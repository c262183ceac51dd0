// The window fits its screen: on screens too short for the laid-out result, the built program
// moves its window up and then shrinks the result box, which shows the whole region scaled
// down with its proportions kept; the retry shrinks it back to the top panel, where it stood
// before. Each screen is an Xvfb (or a headless Wayland compositor) of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <thread>

#include "ChildProcess.h"
#include "PrivateDisplay.h"
#include "Wait.h"
#include "XDisplay.h"

using namespace testing_support;

namespace {

struct Screen {
  int width, height;
  int panel;                    // rows that a desktop panel takes at the top, or 0
  int left, top, clientHeight;  // where the window is expected after a result
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.width << "x" << screen.height;
  if (screen.panel) *out << " below a panel of " << screen.panel;
}

class WindowFit : public testing::TestWithParam<Screen> {};

TEST_P(WindowFit, TheResultWindowLiesOnScreenAndShowsTheWholeRegion) {
  const Screen screen = GetParam();
  PrivateXServer x(screen.width, screen.height);
  if (screen.panel) x.SetWorkArea(0, screen.panel, screen.width, screen.height - screen.panel);
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha"});
  const std::string host = StartStandin(standin);
  // No captcha: the program submits the code by itself and shows the result.
  ChildProcess program(PELVORIK_PATH, {"12345674"},
                       {{"PELVORIK_HOST", host}, {"DISPLAY", x.Name()}});
  XDisplay display(x.Name());
  const WindowBox shown = display.WaitForWindow("Tarvendo", program.Pid(), 20000);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown.height, 66);
  EXPECT_TRUE(WaitFor([&] { return display.Geometry(shown.id).x == screen.left; }, 3000))
      << "the first window juts out";
  ASSERT_TRUE(WaitFor([&] { return display.Geometry(shown.id).height > 66; }, 15000));
  WindowBox window;
  // Settled: the same geometry twice in a row.
  ASSERT_TRUE(WaitFor(
      [&] {
        const WindowBox before = display.Geometry(shown.id);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        window = display.Geometry(shown.id);
        return window.y == before.y && window.height == before.height;
      },
      5000));
  std::printf("screen %dx%d: window at (%d, %d), client %d x %d\n", screen.width, screen.height,
              window.x, window.y, window.width, window.height);
  RecordProperty("geometry", std::to_string(window.x) + "," + std::to_string(window.y) + " " +
                                 std::to_string(window.width) + "x" +
                                 std::to_string(window.height));
  EXPECT_GE(window.x, 0);
  EXPECT_GE(window.y, 0);
  EXPECT_LE(window.x + window.width, screen.width);
  EXPECT_GE(window.y, screen.panel);
  EXPECT_LE(window.y + window.height, screen.height);
  EXPECT_EQ(window.x, screen.left);
  EXPECT_EQ(window.y, screen.top);
  EXPECT_EQ(window.height, screen.clientHeight);

  // The box below the panel shows the 555 x 700 region fitted and centred: everything that
  // differs from the window's own background lies in that rectangle and reaches its edges.
  const int boxHeight = window.height - 66;
  const double scale = std::min(552.0 / 555, boxHeight / 700.0);
  const double shownWidth = 555 * scale, shownHeight = 700 * scale;
  ASSERT_TRUE(WaitFor(
      [&] {
        const ScreenPixels box = display.Grab(window.x, window.y + 66, 552, boxHeight);
        const std::uint32_t background = display.Grab(window.x + 551, window.y + 40, 1, 1).At(0, 0);
        int left = box.width, right = -1, top = box.height, bottom = -1;
        for (int y = 0; y < box.height; ++y)
          for (int x = 0; x < box.width; ++x)
            if (box.At(x, y) != background) {
              left = std::min(left, x), right = std::max(right, x);
              top = std::min(top, y), bottom = std::max(bottom, y);
            }
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1.5; };
        return near(left, (552 - shownWidth) / 2) && near(right + 1, (552 + shownWidth) / 2) &&
               near(top, (boxHeight - shownHeight) / 2) &&
               near(bottom + 1, (boxHeight + shownHeight) / 2);
      },
      5000))
      << "the result region is not shown whole in its box";

  // "Incearca cod fiscal" brings the window back to the top panel.
  ASSERT_EQ(std::system(("DISPLAY=" + x.Name() + " xdotool mousemove " +
                         std::to_string(window.x + 360 + 56) + " " +
                         std::to_string(window.y + 33 + 13) + " click 1")
                            .c_str()),
            0);
  EXPECT_TRUE(WaitFor([&] { return display.Geometry(shown.id).height == 66; }, 10000));
  // And back where it stood before the result moved it up.
  EXPECT_TRUE(WaitFor(
      [&] {
        const WindowBox back = display.Geometry(shown.id);
        return back.x == screen.left && back.y == shown.y;
      },
      3000))
      << "at (" << display.Geometry(shown.id).x << ", " << display.Geometry(shown.id).y << ")";
  display.Close(shown.id);
  EXPECT_EQ(program.Wait(10000), 0);
}

// With the window placed at (254, 48), its 766 rows fit on neither screen below it: on the
// taller one it moves up and keeps its height, on the shorter it takes the screen's height and
// moves left to fit its width. Below a desktop panel it stops at the work area's top.
INSTANTIATE_TEST_SUITE_P(Xvfb, WindowFit,
                         testing::Values(Screen{1024, 768, 0, 254, 2, 766},
                                         Screen{800, 600, 0, 248, 0, 600},
                                         Screen{1024, 768, 32, 254, 32, 736}),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) +
                                  (info.param.panel ? "BelowAPanel" : "");
                         });

// On Wayland the compositor places windows: the grown window, its title bar and shadow drawn
// by the toolkit included, takes at most the work area's height, and the box the rest below the
// panel.
TEST(WindowFitOnWayland, TheResultWindowTakesAtMostTheWorkAreasHeight) {
  PrivateWaylandCompositor wayland(800, 600);
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--no-captcha"});
  const std::string host = StartStandin(standin);
  ChildProcess probe(WINDOW_FIT_PROBE_PATH, {"12345674"},
                     {{"PELVORIK_HOST", host},
                      {"GDK_BACKEND", "wayland"},
                      {"WAYLAND_DISPLAY", wayland.Name()},
                      {"XDG_RUNTIME_DIR", wayland.RuntimeDir()}});
  std::map<std::string, std::pair<int, int>> report;
  for (std::string line; (line = probe.ReadLine(30000)) != "done";) {
    ASSERT_FALSE(line.empty()) << "the program showed no result";
    char name[32];
    int first = 0, second = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%31s %d %d", name, &first, &second), 3) << line;
    report[name] = {first, second};
  }
  EXPECT_EQ(probe.Wait(10000), 0);
  std::printf("wayland 800x600: window %d x %d, client %d x %d\n", report["window"].first,
              report["window"].second, report["client"].first, report["client"].second);
  const int workArea = report["workarea"].second;
  EXPECT_EQ(workArea, 600);
  EXPECT_LE(report["window"].second, workArea);
  EXPECT_GE(report["window"].second, workArea - 1) << "more room was left than needed";
  EXPECT_LT(report["client"].second, 766);
  EXPECT_EQ(report["box"], std::make_pair(552, report["client"].second - 66));
}

}  // namespace

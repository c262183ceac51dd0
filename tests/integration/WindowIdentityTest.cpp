// The built program's windows as the desktop sees them, on an X server of the test's own: the
// main window and its message boxes carry the program's icon, run from the build tree as
// installed, and each box stands over the main window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "PrivateDisplay.h"
#include "Wait.h"
#include "XDisplay.h"

using namespace testing_support;

namespace {

// The largest picture of a _NET_WM_ICON list (width, height, then ARGB pixels, repeated): its
// size and how many of its pixels are not wholly transparent.
struct Icon {
  unsigned long width = 0, height = 0, opaque = 0;
};

Icon LargestIcon(const std::vector<unsigned long>& items) {
  Icon largest;
  for (std::size_t at = 0; at + 2 <= items.size();) {
    const unsigned long width = items[at], height = items[at + 1];
    if (width == 0 || height == 0 || at + 2 + width * height > items.size()) break;
    if (width * height > largest.width * largest.height) {
      largest = {width, height, 0};
      for (std::size_t i = 0; i < width * height; ++i)
        if ((items[at + 2 + i] >> 24 & 0xFF) != 0) ++largest.opaque;
    }
    at += 2 + width * height;
  }
  return largest;
}

void ExpectProgramIcon(XDisplay& display, unsigned long window, const char* which) {
  const Icon icon = LargestIcon(display.Property(window, "_NET_WM_ICON"));
  EXPECT_GE(icon.width, 32u) << which;
  EXPECT_EQ(icon.width, icon.height) << which;
  // The icon draws a shape, not an empty square.
  EXPECT_GT(icon.opaque, icon.width * icon.height / 4) << which;
}

struct BoxCase {
  const char* name;
  std::vector<std::string> standin;
  bool clickHelp;
};

const BoxCase kBoxCases[] = {
    {"HelpBox", {"--captcha-code", "AB12C"}, true},
    // No captcha: the code goes by itself, and the answer that never comes is an error.
    {"ErrorBox", {"--no-captcha", "--answer-fault", "no-content"}, false},
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class WindowIdentity : public testing::TestWithParam<BoxCase> {};

TEST_P(WindowIdentity, WindowAndMessageBoxesCarryTheIconAndBoxesStandOverTheWindow) {
  PrivateXServer x(1024, 768);
  XDisplay display(x.Name());
  const BoxCase& c = GetParam();
  std::vector<std::string> options{"--port", "0"};
  options.insert(options.end(), c.standin.begin(), c.standin.end());
  ChildProcess standin(STANDIN_PATH, options);
  const std::string host = StartStandin(standin);
  // No picture loader modules: the icon must come without the SVG loader, which a bare
  // install lacks and which would cost the program memory for one icon.
  ChildProcess program(
      PELVORIK_PATH, {"12345674"},
      {{"PELVORIK_HOST", host}, {"DISPLAY", x.Name()}, {"GDK_PIXBUF_MODULE_FILE", "/dev/null"}});
  const WindowBox window = display.WaitForWindow("Tarvendo", program.Pid(), 20000);
  ASSERT_TRUE(window);
  ExpectProgramIcon(display, window.id, "main window");
  if (c.clickHelp) {
    // Lets the other program lay out its window for the pointer; it cannot be read from here.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(std::system(("DISPLAY=" + x.Name() + " xdotool mousemove " +
                           std::to_string(window.x + 484 + 28) + " " +
                           std::to_string(window.y + 5 + 13) + " click 1")
                              .c_str()),
              0);
  }
  std::vector<WindowBox> windows;
  ASSERT_TRUE(WaitFor(
      [&] { return (windows = display.FindWindows("Tarvendo", program.Pid())).size() == 2; },
      15000));
  const WindowBox& box = windows.back().id == window.id ? windows.front() : windows.back();
  EXPECT_EQ(display.Property(box.id, "WM_TRANSIENT_FOR"), std::vector<unsigned long>{window.id});
  ExpectProgramIcon(display, box.id, "message box");
  display.Close(box.id);
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
}

// The frame the window asks of the window manager (_MOTIF_WM_HINTS: flags, functions,
// decorations, input mode, status): a fixed dialog frame that moves and closes, no minimise,
// maximise or resize, and a title bar with the window menu and nothing else.
TEST(WindowFrame, AsksToMoveAndCloseOnly) {
  constexpr unsigned long kFunctions = 1, kDecorations = 2;
  constexpr unsigned long kFuncAll = 1, kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8,
                          kFuncMaximize = 16, kFuncClose = 32;
  constexpr unsigned long kDecorAll = 1, kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8,
                          kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;
  PrivateXServer x(1024, 768);
  XDisplay display(x.Name());
  ChildProcess standin(STANDIN_PATH, {"--port", "0", "--captcha-code", "AB12C"});
  const std::string host = StartStandin(standin);
  ChildProcess program(PELVORIK_PATH, {"12345674"},
                       {{"PELVORIK_HOST", host}, {"DISPLAY", x.Name()}});
  const WindowBox window = display.WaitForWindow("Tarvendo", program.Pid(), 20000);
  ASSERT_TRUE(window);
  const std::vector<unsigned long> hints = display.Property(window.id, "_MOTIF_WM_HINTS");
  ASSERT_GE(hints.size(), 3u);
  EXPECT_EQ(hints[0] & (kFunctions | kDecorations), kFunctions | kDecorations);
  EXPECT_EQ(hints[1] & kFuncAll, 0u) << "with ALL set, the bits name what is left out";
  EXPECT_EQ(hints[1] & (kFuncMove | kFuncClose), kFuncMove | kFuncClose);
  EXPECT_EQ(hints[1] & (kFuncResize | kFuncMinimize | kFuncMaximize), 0u) << hints[1];
  EXPECT_EQ(hints[2] & kDecorAll, 0u);
  EXPECT_EQ(hints[2] & (kDecorBorder | kDecorTitle | kDecorMenu),
            kDecorBorder | kDecorTitle | kDecorMenu);
  EXPECT_EQ(hints[2] & (kDecorResize | kDecorMinimize | kDecorMaximize), 0u) << hints[2];
  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, WindowIdentity, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

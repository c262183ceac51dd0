// The built program as a user starts it: its window on the screen, closing it, what it prints.
#include <gtest/gtest.h>

#include "BrowserHarness.h"
#include "ChildProcess.h"
#include "FixtureServer.h"
#include "XDisplay.h"

using namespace testing_support;

namespace {

TEST(Program, ShowsItsWindowAndEndsWithStatusZeroWhenClosed) {
  FixtureServer server;
  server.Add("/agenticod.html", "<!DOCTYPE html><html><body><form></form></body></html>");
  ChildProcess program(PELVORIK_PATH, {"12345674"}, {{"PELVORIK_HOST", server.Host()}});
  XDisplay display;
  WindowBox window;
  // The fixture server answers only while this process pumps its own loop.
  ASSERT_TRUE(
      WaitFor([&] { return bool(window = display.FindWindow("Tarvendo", program.Pid())); }, 20000));
  EXPECT_EQ(window.x, 254);
  EXPECT_EQ(window.y, 48);
  EXPECT_EQ(window.width, 552);
  EXPECT_EQ(window.height, 66);
  // The desktop entry's name, so that the menu's name and icon go with the window.
  EXPECT_EQ(display.ClassInstance(window.id), PELVORIK_APP_ID);

  display.Close(window.id);
  EXPECT_EQ(program.Wait(10000), 0);
  EXPECT_EQ(program.ReadAvailable(), "");
}

}  // namespace

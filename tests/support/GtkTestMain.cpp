// Test entry for programs that open windows: each test process gets an X server of its own,
// started before the toolkit, so tests run in parallel without seeing each other's windows,
// pointer or keyboard; programs the test starts inherit it through DISPLAY.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "OwnSessionBus.h"
#include "PrivateDisplay.h"
#include "ui/Application.h"
#include "webkit/WebBrowser.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (at build time) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // The size of the screen the suite used to share, which the tests' expected layouts assume.
  const auto display = std::make_unique<testing_support::PrivateXServer>(1280, 1024);
  setenv("DISPLAY", display->Name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  const testing_support::OwnSessionBus bus;
  webkit::RunScriptsWithoutJit();
  ui::InitToolkit();
  ui::SetTitle("Tarvendo");
  return RUN_ALL_TESTS();
}

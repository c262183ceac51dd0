// Test entry for programs that open windows: GTK is initialised before any test runs.
#include <gtest/gtest.h>

#include "ui/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (at build time) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  ui::InitToolkit();
  ui::SetTitle("Tarvendo");
  return RUN_ALL_TESTS();
}

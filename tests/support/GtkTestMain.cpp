// Test entry for programs that open windows: GTK is initialised before any test runs.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include "ui/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (at build time) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  ui::SetTitle("Tarvendo");
  return RUN_ALL_TESTS();
}

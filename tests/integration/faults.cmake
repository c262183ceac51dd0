# The tests end the page process and watch downloads through the engine itself.
pelvorik_test(fault_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FaultTest.cpp
  LINK lookup_scenario PkgConfig::WEBKIT)
# Hostile pages and servers in whole lookups, and the built program ended while a page asks.
pelvorik_test(dead_end_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeadEndTest.cpp
  LINK lookup_scenario)

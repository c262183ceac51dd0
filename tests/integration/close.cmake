pelvorik_test(close_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CloseTest.cpp
  LINK lookup_scenario)

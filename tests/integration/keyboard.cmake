pelvorik_test(keyboard_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeyboardTest.cpp
  LINK lookup_scenario)

pelvorik_test(messagebox_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessageBoxTest.cpp)

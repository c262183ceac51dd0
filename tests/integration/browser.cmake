pelvorik_test(browser_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BrowserTest.cpp
  LINK process_tree)

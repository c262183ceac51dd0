# Pages written against the program, and the page process's sandbox, on the real engine.
pelvorik_test(hostile_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostilePageTest.cpp
  LINK pelvorik_app)

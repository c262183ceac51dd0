# The owners of C handles and GLib references.
pelvorik_test(own_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OwnTest.cpp
  LINK platform_own)

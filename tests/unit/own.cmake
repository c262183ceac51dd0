# The owners of C handles and GLib references.
pelvorik_test(own_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OwnTest.cpp
  LINK platform_own)

# Finding the processes below this one, as the page's memory watch does.
pelvorik_test(page_process_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PageProcessTest.cpp
  LINK test_support)

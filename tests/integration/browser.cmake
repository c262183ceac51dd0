add_executable(browser_tests ${CMAKE_CURRENT_LIST_DIR}/BrowserTest.cpp)
target_link_libraries(browser_tests PRIVATE gtk_test_main process_tree)
gtest_discover_tests(browser_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

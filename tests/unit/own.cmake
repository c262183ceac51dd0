# The owners of C handles and GLib references.
add_executable(own_tests ${CMAKE_CURRENT_LIST_DIR}/OwnTest.cpp)
target_link_libraries(own_tests PRIVATE platform_own GTest::gtest_main)
gtest_discover_tests(own_tests DISCOVERY_TIMEOUT 60)

# Pages written against the program, and the page process's sandbox, on the real engine.
add_executable(hostile_tests ${CMAKE_CURRENT_LIST_DIR}/HostilePageTest.cpp)
target_link_libraries(hostile_tests PRIVATE gtk_test_main pelvorik_app)
gtest_discover_tests(hostile_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

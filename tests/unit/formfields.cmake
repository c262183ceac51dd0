# The form field operations' rules on the fake page: no display, no engine.
add_executable(form_routine_tests ${CMAKE_CURRENT_LIST_DIR}/FormRoutinesTest.cpp)
target_link_libraries(form_routine_tests PRIVATE fake_page pelvorik_routines GTest::gtest_main)
gtest_discover_tests(form_routine_tests DISCOVERY_TIMEOUT 60)

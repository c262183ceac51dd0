# Fiscal codes as people write them, their check digit, and lists of them: no display.
add_executable(codes_tests ${CMAKE_CURRENT_LIST_DIR}/CodesTest.cpp)
target_link_libraries(codes_tests PRIVATE pelvorik_codes GTest::gtest_main)
gtest_discover_tests(codes_tests DISCOVERY_TIMEOUT 60)

add_executable(cli_tests ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp)
target_link_libraries(cli_tests PRIVATE pelvorik_cli GTest::gtest_main)
target_compile_definitions(cli_tests PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                             PELVORIK_EXPECTED_VERSION="${PROJECT_VERSION}")
add_dependencies(cli_tests pelvorik)
gtest_discover_tests(cli_tests DISCOVERY_TIMEOUT 60)

add_executable(cli_tests ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp)
target_link_libraries(cli_tests PRIVATE pelvorik_cli GTest::gtest_main)
target_compile_definitions(cli_tests PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                             PELVORIK_EXPECTED_VERSION="${PROJECT_VERSION}")
add_dependencies(cli_tests pelvorik)
gtest_discover_tests(cli_tests DISCOVERY_TIMEOUT 60)

# The settings' table against what reads it, --help, the manual page and the user's guide.
add_executable(settings_table_tests ${CMAKE_CURRENT_LIST_DIR}/SettingsTableTest.cpp)
target_link_libraries(settings_table_tests PRIVATE pelvorik_cli pelvorik_routines GTest::gtest_main)
target_compile_definitions(settings_table_tests PRIVATE SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(settings_table_tests DISCOVERY_TIMEOUT 60)

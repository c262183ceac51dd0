pelvorik_test(cli_tests PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
  LINK pelvorik_cli
  DEFINES PELVORIK_EXPECTED_VERSION="${PROJECT_VERSION}")

# The settings' table against what reads it, --help, the manual page and the user's guide.
pelvorik_test(settings_table_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsTableTest.cpp
  LINK pelvorik_cli pelvorik_routines
  DEFINES SOURCE_DIR="${PROJECT_SOURCE_DIR}")

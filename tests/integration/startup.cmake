pelvorik_test(startup_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp
  LINK pelvorik_app)

pelvorik_test(program_tests DISPLAY PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cpp
  DEFINES PELVORIK_APP_ID="${PELVORIK_APP_ID}")

pelvorik_test(wayland_tests STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaylandTest.cpp
  LINK test_support
  LABELS wayland)

pelvorik_test(look_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LookTest.cpp
  LINK lookup_scenario)

# The window up at once while the lookup page loads, and a start-up failure's box over it.
pelvorik_test(window_at_once_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowAtOnceTest.cpp
  LINK lookup_scenario)

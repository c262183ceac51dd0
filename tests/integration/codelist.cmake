find_program(BASH bash REQUIRED)
# xdotool drives the keyboard of the test's own X server, which it finds in DISPLAY.
pelvorik_test(code_list_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CodeListTest.cpp
  LINK lookup_scenario
  DEFINES BASH_PATH="${BASH}")

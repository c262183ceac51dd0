# The answer as data on the real engine: answer pages, the program's lines, its copy and its
# description against the stand-in, and the built program's output read by real clients.
pelvorik_test(answer_page_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnswerPageTest.cpp
  LINK pelvorik_app)

find_program(XCLIP xclip REQUIRED)
# Owns the display's clipboard while it runs, so it runs alone.
pelvorik_test(outcome_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OutcomeTest.cpp
  LINK lookup_scenario
  DEFINES XCLIP_PATH="${XCLIP}"
  PROPERTIES RUN_SERIAL TRUE)

find_program(JQ jq REQUIRED)
find_program(PYTHON3 python3 REQUIRED)
find_program(BASH bash REQUIRED)
pelvorik_test(program_output_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramOutputTest.cpp
  DEFINES JQ_PATH="${JQ}" PYTHON_PATH="${PYTHON3}" BASH_PATH="${BASH}")

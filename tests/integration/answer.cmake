# The answer as data on the real engine: answer pages, the program's lines, its copy and its
# description against the stand-in, and the built program's output read by real clients.
add_executable(answer_page_tests ${CMAKE_CURRENT_LIST_DIR}/AnswerPageTest.cpp)
target_link_libraries(answer_page_tests PRIVATE gtk_test_main pelvorik_app)
gtest_discover_tests(answer_page_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

find_program(XCLIP xclip REQUIRED)
add_executable(outcome_tests ${CMAKE_CURRENT_LIST_DIR}/OutcomeTest.cpp)
target_link_libraries(outcome_tests PRIVATE gtk_test_main lookup_scenario)
target_compile_definitions(outcome_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>"
                                                 XCLIP_PATH="${XCLIP}")
add_dependencies(outcome_tests pelvorik-standin)
# Owns the display's clipboard while it runs, so it runs alone.
gtest_discover_tests(outcome_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display RUN_SERIAL TRUE)

find_program(JQ jq REQUIRED)
find_program(PYTHON3 python3 REQUIRED)
find_program(BASH bash REQUIRED)
add_executable(program_output_tests ${CMAKE_CURRENT_LIST_DIR}/ProgramOutputTest.cpp)
target_link_libraries(program_output_tests PRIVATE gtk_test_main)
target_compile_definitions(program_output_tests PRIVATE
  PELVORIK_PATH="$<TARGET_FILE:pelvorik>" STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>"
  JQ_PATH="${JQ}" PYTHON_PATH="${PYTHON3}" BASH_PATH="${BASH}")
add_dependencies(program_output_tests pelvorik pelvorik-standin)
gtest_discover_tests(program_output_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

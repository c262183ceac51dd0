find_program(BASH bash REQUIRED)
add_executable(code_list_tests ${CMAKE_CURRENT_LIST_DIR}/CodeListTest.cpp)
target_link_libraries(code_list_tests PRIVATE gtk_test_main lookup_scenario)
target_compile_definitions(code_list_tests PRIVATE
  PELVORIK_PATH="$<TARGET_FILE:pelvorik>" STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>"
  BASH_PATH="${BASH}")
add_dependencies(code_list_tests pelvorik pelvorik-standin)
# xdotool drives the keyboard of the test's own X server, which it finds in DISPLAY.
gtest_discover_tests(code_list_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

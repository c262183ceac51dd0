add_executable(answer_line_bench ${CMAKE_CURRENT_LIST_DIR}/AnswerLineBench.cpp)
target_link_libraries(answer_line_bench PRIVATE lookup_scenario)
target_compile_definitions(answer_line_bench PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(answer_line_bench pelvorik-standin)

# Reading the answer alone, at and past its bounds; needs a display.
add_executable(answer_read_bench ${CMAKE_CURRENT_LIST_DIR}/AnswerReadBench.cpp)
target_link_libraries(answer_read_bench PRIVATE pelvorik_app test_support)

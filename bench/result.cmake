# The submission's side of a lookup from exec, beside the browsers installed here; needs a
# display.
add_executable(result_bench ${CMAKE_CURRENT_LIST_DIR}/ResultBench.cpp)
target_link_libraries(result_bench PRIVATE process_tree bench_on_screen test_support)
target_compile_definitions(result_bench PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                                STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(result_bench pelvorik pelvorik-standin)

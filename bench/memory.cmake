# Memory of the program and its engine processes at the captcha, beside surf's on the same page;
# needs a display.
add_executable(memory_bench ${CMAKE_CURRENT_LIST_DIR}/MemoryBench.cpp)
target_link_libraries(memory_bench PRIVATE process_tree bench_on_screen test_support)
target_compile_definitions(memory_bench PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                                STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(memory_bench pelvorik pelvorik-standin)

add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp)
target_link_libraries(startup_bench PRIVATE process_tree test_support)
target_compile_definitions(startup_bench PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                                 STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(startup_bench pelvorik pelvorik-standin)

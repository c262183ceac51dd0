add_executable(lookup_bench ${CMAKE_CURRENT_LIST_DIR}/LookupBench.cpp)
target_link_libraries(lookup_bench PRIVATE lookup_scenario bench_on_screen)
target_compile_definitions(lookup_bench PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                                STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(lookup_bench pelvorik pelvorik-standin)

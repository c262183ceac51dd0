add_executable(list_bench ${CMAKE_CURRENT_LIST_DIR}/ListBench.cpp)
target_link_libraries(list_bench PRIVATE lookup_scenario process_tree)
target_compile_definitions(list_bench PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(list_bench pelvorik-standin)

add_executable(soak_bench ${CMAKE_CURRENT_LIST_DIR}/SoakBench.cpp)
target_link_libraries(soak_bench PRIVATE lookup_scenario process_tree)
target_compile_definitions(soak_bench PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(soak_bench pelvorik-standin)

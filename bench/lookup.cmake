add_executable(lookup_bench ${CMAKE_CURRENT_LIST_DIR}/LookupBench.cpp
                            ${PROJECT_SOURCE_DIR}/tests/integration/LookupScenario.cpp)
target_include_directories(lookup_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/integration)
target_link_libraries(lookup_bench PRIVATE pelvorik_app test_support)
target_compile_definitions(lookup_bench PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(lookup_bench pelvorik-standin)

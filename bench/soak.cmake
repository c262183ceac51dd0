add_executable(soak_bench ${CMAKE_CURRENT_LIST_DIR}/SoakBench.cpp
                          ${PROJECT_SOURCE_DIR}/tests/integration/LookupScenario.cpp)
target_include_directories(soak_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/integration)
target_link_libraries(soak_bench PRIVATE pelvorik_app test_support)
target_compile_definitions(soak_bench PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(soak_bench pelvorik-standin)

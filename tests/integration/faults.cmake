add_executable(fault_tests ${CMAKE_CURRENT_LIST_DIR}/FaultTest.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/LookupScenario.cpp)
target_link_libraries(fault_tests PRIVATE gtk_test_main pelvorik_app)
target_compile_definitions(fault_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(fault_tests pelvorik-standin)
gtest_discover_tests(fault_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

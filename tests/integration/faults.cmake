add_executable(fault_tests ${CMAKE_CURRENT_LIST_DIR}/FaultTest.cpp)
# The tests end the page process and watch downloads through the engine itself.
target_link_libraries(fault_tests PRIVATE gtk_test_main lookup_scenario PkgConfig::WEBKIT)
target_compile_definitions(fault_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(fault_tests pelvorik-standin)
gtest_discover_tests(fault_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

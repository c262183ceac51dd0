add_executable(fault_tests ${CMAKE_CURRENT_LIST_DIR}/FaultTest.cpp)
# The tests end the page process and watch downloads through the engine itself.
target_link_libraries(fault_tests PRIVATE gtk_test_main lookup_scenario PkgConfig::WEBKIT)
target_compile_definitions(fault_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(fault_tests pelvorik-standin)
gtest_discover_tests(fault_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)
# Hostile pages and servers in whole lookups, and the built program ended while a page asks.
add_executable(dead_end_tests ${CMAKE_CURRENT_LIST_DIR}/DeadEndTest.cpp)
target_link_libraries(dead_end_tests PRIVATE gtk_test_main lookup_scenario)
target_compile_definitions(dead_end_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>" PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(dead_end_tests pelvorik-standin pelvorik)
gtest_discover_tests(dead_end_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

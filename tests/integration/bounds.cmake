# Pages held to a bound on the real engine: loads of the page's own, memory.
add_executable(page_bounds_tests ${CMAKE_CURRENT_LIST_DIR}/PageBoundsTest.cpp)
target_link_libraries(page_bounds_tests PRIVATE gtk_test_main process_tree)
gtest_discover_tests(page_bounds_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

# The same bounds in whole lookups against the stand-in.
add_executable(bounded_lookup_tests ${CMAKE_CURRENT_LIST_DIR}/BoundedLookupTest.cpp)
target_link_libraries(bounded_lookup_tests PRIVATE gtk_test_main lookup_scenario)
target_compile_definitions(bounded_lookup_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(bounded_lookup_tests pelvorik-standin)
gtest_discover_tests(bounded_lookup_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

add_executable(lookup_tests ${CMAKE_CURRENT_LIST_DIR}/LookupTest.cpp)
target_link_libraries(lookup_tests PRIVATE gtk_test_main lookup_scenario)
target_compile_definitions(lookup_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(lookup_tests pelvorik-standin)
gtest_discover_tests(lookup_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

add_executable(lookup_user_tests ${CMAKE_CURRENT_LIST_DIR}/LookupAsUserTest.cpp)
target_link_libraries(lookup_user_tests PRIVATE gtk_test_main pelvorik_app)
target_compile_definitions(lookup_user_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>" PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(lookup_user_tests pelvorik-standin pelvorik)
# xdotool drives the pointer and keyboard of the test's own X server, which it finds in DISPLAY.
gtest_discover_tests(lookup_user_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

add_executable(lookup_edge_tests ${CMAKE_CURRENT_LIST_DIR}/LookupEdgeTest.cpp)
target_link_libraries(lookup_edge_tests PRIVATE gtk_test_main lookup_scenario)
gtest_discover_tests(lookup_edge_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

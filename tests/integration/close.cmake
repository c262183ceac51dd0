add_executable(close_tests ${CMAKE_CURRENT_LIST_DIR}/CloseTest.cpp)
target_link_libraries(close_tests PRIVATE gtk_test_main lookup_scenario)
target_compile_definitions(close_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>" PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(close_tests pelvorik-standin pelvorik)
gtest_discover_tests(close_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

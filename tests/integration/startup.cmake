add_executable(startup_tests ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp)
target_link_libraries(startup_tests PRIVATE gtk_test_main pelvorik_app)
gtest_discover_tests(startup_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

add_executable(program_tests ${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cpp)
target_link_libraries(program_tests PRIVATE gtk_test_main)
target_compile_definitions(program_tests PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                                 PELVORIK_APP_ID="${PELVORIK_APP_ID}")
add_dependencies(program_tests pelvorik)
gtest_discover_tests(program_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

add_executable(wayland_tests ${CMAKE_CURRENT_LIST_DIR}/WaylandTest.cpp)
target_link_libraries(wayland_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(wayland_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>" PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(wayland_tests pelvorik pelvorik-standin)
gtest_discover_tests(wayland_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS wayland)

add_executable(look_tests ${CMAKE_CURRENT_LIST_DIR}/LookTest.cpp)
target_link_libraries(look_tests PRIVATE gtk_test_main pelvorik_app)
gtest_discover_tests(look_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

# The window up at once while the lookup page loads, and a start-up failure's box over it.
add_executable(window_at_once_tests ${CMAKE_CURRENT_LIST_DIR}/WindowAtOnceTest.cpp)
target_link_libraries(window_at_once_tests PRIVATE gtk_test_main lookup_scenario)
target_compile_definitions(window_at_once_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>" PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(window_at_once_tests pelvorik-standin pelvorik)
gtest_discover_tests(window_at_once_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

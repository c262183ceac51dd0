# Page pixels at any desktop text size, measured by a child program on displays of the test's
# own (a private Xvfb, a headless Wayland compositor).
add_executable(text_scale_probe ${CMAKE_CURRENT_LIST_DIR}/TextScaleProbe.cpp)
target_link_libraries(text_scale_probe PRIVATE test_support pelvorik_app)
target_compile_definitions(text_scale_probe PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(text_scale_probe pelvorik-standin)
add_executable(text_scale_tests ${CMAKE_CURRENT_LIST_DIR}/TextScaleTest.cpp)
target_link_libraries(text_scale_tests PRIVATE gtk_test_main pelvorik_app)
target_compile_definitions(text_scale_tests PRIVATE
  TEXT_SCALE_PROBE_PATH="$<TARGET_FILE:text_scale_probe>")
add_dependencies(text_scale_tests text_scale_probe)
gtest_discover_tests(text_scale_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

add_executable(edit_field_tests ${CMAKE_CURRENT_LIST_DIR}/EditFieldTest.cpp)
target_link_libraries(edit_field_tests PRIVATE gtk_test_main pelvorik_app)
gtest_discover_tests(edit_field_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

add_executable(window_fit_probe ${CMAKE_CURRENT_LIST_DIR}/WindowFitProbe.cpp)
target_link_libraries(window_fit_probe PRIVATE pelvorik_app)
add_executable(window_fit_tests ${CMAKE_CURRENT_LIST_DIR}/WindowFitTest.cpp)
target_link_libraries(window_fit_tests PRIVATE gtk_test_main)
target_compile_definitions(window_fit_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>"
  PELVORIK_PATH="$<TARGET_FILE:pelvorik>" WINDOW_FIT_PROBE_PATH="$<TARGET_FILE:window_fit_probe>")
add_dependencies(window_fit_tests pelvorik-standin pelvorik window_fit_probe)
gtest_discover_tests(window_fit_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

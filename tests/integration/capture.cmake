# The whole-page snapshot on the real engine, also on a screen scaled by 2, the captcha cut out
# of the stand-in lookup page, and the browser's update hold on real windows.
add_executable(snapshot_tests ${CMAKE_CURRENT_LIST_DIR}/SnapshotTest.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/UpdateHoldTest.cpp)
target_link_libraries(snapshot_tests PRIVATE gtk_test_main pelvorik_app)
target_compile_definitions(snapshot_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(snapshot_tests pelvorik-standin)
gtest_discover_tests(snapshot_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)
add_test(NAME snapshot_tests.AtScreenScale2
         COMMAND snapshot_tests --gtest_filter=*WholePageSnapshot.*:StandinCaptchaCut.*)
set_tests_properties(snapshot_tests.AtScreenScale2 PROPERTIES
                     ENVIRONMENT GDK_SCALE=2 LABELS display)

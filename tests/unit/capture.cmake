# The whole-page snapshot, its update hold and the crops, on a fake page model: no display.
add_executable(capture_tests ${CMAKE_CURRENT_LIST_DIR}/WebUtilsTest.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/CaptureLockTest.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/CropTest.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/CaptchaCaptureTest.cpp)
# The failure test counts the references to the work bitmaps with cairo itself.
target_link_libraries(capture_tests PRIVATE fake_page pelvorik_routines PkgConfig::CAIRO
                                            GTest::gtest_main)
gtest_discover_tests(capture_tests DISCOVERY_TIMEOUT 60)

# The captcha download on a real window.
add_executable(download_tests ${CMAKE_CURRENT_LIST_DIR}/CaptchaDownloadTest.cpp)
target_link_libraries(download_tests PRIVATE gtk_test_main pelvorik_app raw_http_server)
gtest_discover_tests(download_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

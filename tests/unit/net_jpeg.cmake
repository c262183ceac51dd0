# The platform libraries for downloads and pictures.
add_executable(net_tests ${CMAKE_CURRENT_LIST_DIR}/HttpGetTest.cpp)
target_link_libraries(net_tests PRIVATE platform_net raw_http_server GTest::gtest_main)
gtest_discover_tests(net_tests DISCOVERY_TIMEOUT 60)

add_executable(jpeg_tests ${CMAKE_CURRENT_LIST_DIR}/JpegTest.cpp)
target_link_libraries(jpeg_tests PRIVATE platform_jpeg GTest::gtest_main)
gtest_discover_tests(jpeg_tests DISCOVERY_TIMEOUT 60)

# The platform libraries for downloads and pictures, and the socket server their tests use.
find_package(Threads REQUIRED)

add_library(raw_http_server STATIC ${CMAKE_CURRENT_LIST_DIR}/RawHttpServer.cpp)
target_include_directories(raw_http_server PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(raw_http_server PUBLIC Threads::Threads)

add_executable(net_tests ${CMAKE_CURRENT_LIST_DIR}/HttpGetTest.cpp)
target_link_libraries(net_tests PRIVATE platform_net raw_http_server GTest::gtest_main)
gtest_discover_tests(net_tests DISCOVERY_TIMEOUT 60)

add_executable(jpeg_tests ${CMAKE_CURRENT_LIST_DIR}/JpegTest.cpp)
target_link_libraries(jpeg_tests PRIVATE platform_jpeg GTest::gtest_main)
gtest_discover_tests(jpeg_tests DISCOVERY_TIMEOUT 60)

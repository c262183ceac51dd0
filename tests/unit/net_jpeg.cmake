# The platform libraries for downloads and pictures.
pelvorik_test(net_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HttpGetTest.cpp
  LINK platform_net raw_http_server)

pelvorik_test(jpeg_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/JpegTest.cpp
  LINK platform_jpeg)

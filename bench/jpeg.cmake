if(benchmark_FOUND)
  add_executable(jpeg_decode_bench ${CMAKE_CURRENT_LIST_DIR}/JpegDecodeBench.cpp)
  target_link_libraries(jpeg_decode_bench PRIVATE platform_jpeg benchmark::benchmark)
endif()

if(benchmark_FOUND)
  add_executable(formfields_bench ${CMAKE_CURRENT_LIST_DIR}/FormFieldsBench.cpp)
  target_link_libraries(formfields_bench PRIVATE pelvorik_app test_support benchmark::benchmark)
endif()

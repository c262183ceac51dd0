# What the benchmarks see on the X screen: a served picture found in a program's window.
add_library(bench_on_screen STATIC ${CMAKE_CURRENT_LIST_DIR}/OnScreen.cpp)
target_include_directories(bench_on_screen PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_on_screen PUBLIC test_support platform_net platform_jpeg)

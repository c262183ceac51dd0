# The raster picture layer on its own; cairo image surfaces need no display.
add_executable(gfx_tests ${CMAKE_CURRENT_LIST_DIR}/BitmapTest.cpp)
target_link_libraries(gfx_tests PRIVATE platform_gfx GTest::gtest_main)
gtest_discover_tests(gfx_tests DISCOVERY_TIMEOUT 60)

# The raster picture layer on its own; cairo image surfaces need no display.
pelvorik_test(gfx_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BitmapTest.cpp
  LINK platform_gfx)

# The tiled capture against one full-document render; times itself, needs a display.
add_executable(capture_bench ${CMAKE_CURRENT_LIST_DIR}/CaptureBench.cpp)
target_link_libraries(capture_bench PRIVATE pelvorik_app process_tree test_support)

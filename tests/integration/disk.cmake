# What the built program leaves on disk after a whole lookup against the stand-in.
add_executable(disk_tests ${CMAKE_CURRENT_LIST_DIR}/DiskTest.cpp)
target_link_libraries(disk_tests PRIVATE gtk_test_main)
target_compile_definitions(disk_tests PRIVATE PELVORIK_PATH="$<TARGET_FILE:pelvorik>"
                                              STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(disk_tests pelvorik pelvorik-standin)
gtest_discover_tests(disk_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

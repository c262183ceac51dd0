# The platform probe, the settings and the handler guard: plain code and the GLib main loop,
# no window.
add_executable(shell_tests ${CMAKE_CURRENT_LIST_DIR}/PlatformTest.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/DispatchTest.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/ClipboardTextTest.cpp)
target_link_libraries(shell_tests PRIVATE pelvorik_routines platform_ui GTest::gtest_main)
gtest_discover_tests(shell_tests DISCOVERY_TIMEOUT 60)

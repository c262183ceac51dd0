# The platform probe, the settings and the handler guard: plain code and the GLib main loop,
# no window.
pelvorik_test(shell_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlatformTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DispatchTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ClipboardTextTest.cpp
  LINK pelvorik_routines platform_ui)

# The built program's windows as a desktop sees them, on X servers of the tests' own.
add_executable(window_identity_tests ${CMAKE_CURRENT_LIST_DIR}/WindowIdentityTest.cpp)
target_link_libraries(window_identity_tests PRIVATE gtk_test_main)
target_compile_definitions(window_identity_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>" PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(window_identity_tests pelvorik-standin pelvorik)
gtest_discover_tests(window_identity_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

# The accessible tree as a screen reader reads it: over AT-SPI, on a session bus of the test's
# own (the suite's NO_AT_BRIDGE is lifted for the program), with Debian's python3-pyatspi.
add_test(NAME Accessibility.TheTreeAsAScreenReaderReadsIt
         COMMAND dbus-run-session -- /usr/bin/python3
                 ${CMAKE_CURRENT_LIST_DIR}/AccessibleTreeTest.py $<TARGET_FILE:pelvorik>
                 $<TARGET_FILE:pelvorik-standin>)
set_tests_properties(Accessibility.TheTreeAsAScreenReaderReadsIt PROPERTIES LABELS display
                     TIMEOUT 120)

# The window under a dark theme and a larger text size, on X servers of the tests' own.
add_executable(desktop_look_tests ${CMAKE_CURRENT_LIST_DIR}/DesktopLookTest.cpp)
target_link_libraries(desktop_look_tests PRIVATE gtk_test_main)
target_compile_definitions(desktop_look_tests PRIVATE
  STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>" PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(desktop_look_tests pelvorik-standin pelvorik)
gtest_discover_tests(desktop_look_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

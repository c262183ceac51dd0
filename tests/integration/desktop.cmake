# The built program's windows as a desktop sees them, on X servers of the tests' own.
pelvorik_test(window_identity_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowIdentityTest.cpp)

# The accessible tree as a screen reader reads it: over AT-SPI, on a session bus of the test's
# own (own_bus.py; the suite's NO_AT_BRIDGE is lifted for the program), with Debian's
# python3-pyatspi.
add_test(NAME Accessibility.TheTreeAsAScreenReaderReadsIt
         COMMAND /usr/bin/python3
                 ${CMAKE_CURRENT_LIST_DIR}/AccessibleTreeTest.py $<TARGET_FILE:pelvorik>
                 $<TARGET_FILE:pelvorik-standin>)
set_tests_properties(Accessibility.TheTreeAsAScreenReaderReadsIt PROPERTIES LABELS display
                     TIMEOUT 120)

# The window under a dark theme and a larger text size, on X servers of the tests' own.
pelvorik_test(desktop_look_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopLookTest.cpp)

# What a screen reader that runs before the program hears of a whole lookup and of a failure.
add_test(NAME Accessibility.AScreenReaderHearsEachStep
         COMMAND /usr/bin/python3
                 ${CMAKE_CURRENT_LIST_DIR}/AnnouncementTest.py $<TARGET_FILE:pelvorik>
                 $<TARGET_FILE:pelvorik-standin>)
set_tests_properties(Accessibility.AScreenReaderHearsEachStep PROPERTIES LABELS display
                     TIMEOUT 180)

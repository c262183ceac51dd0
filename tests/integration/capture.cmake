# The whole-page snapshot on the real engine, also on a screen scaled by 2, the captcha cut out
# of the stand-in lookup page, and the browser's update hold on real windows.
pelvorik_test(snapshot_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnapshotTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UpdateHoldTest.cpp
  LINK pelvorik_app)
add_test(NAME snapshot_tests.AtScreenScale2
         COMMAND snapshot_tests --gtest_filter=*WholePageSnapshot.*:StandinCaptchaCut.*)
set_tests_properties(snapshot_tests.AtScreenScale2 PROPERTIES
                     ENVIRONMENT GDK_SCALE=2 LABELS display)

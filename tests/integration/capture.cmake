# The whole-page snapshot on the real engine, also on a screen scaled by 2 and with scrollbars
# that take room, the captcha cut out of the stand-in lookup page, the page's scrollbars, the
# scroll element's candidates read at once, and the browser's update hold on real windows.
pelvorik_test(snapshot_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnapshotTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UpdateHoldTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScrollbarTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScrollCandidatesTest.cpp
  LINK pelvorik_app)
add_test(NAME snapshot_tests.AtScreenScale2
         COMMAND snapshot_tests --gtest_filter=*WholePageSnapshot.*:StandinCaptchaCut.*)
set_tests_properties(snapshot_tests.AtScreenScale2 PROPERTIES
                     ENVIRONMENT GDK_SCALE=2 LABELS display)
add_test(NAME snapshot_tests.WithClassicScrollbars
         COMMAND snapshot_tests --gtest_filter=*WholePageSnapshot.*:StandinCaptchaCut.*:Scrollbars.*)
set_tests_properties(snapshot_tests.WithClassicScrollbars PROPERTIES
                     ENVIRONMENT GTK_OVERLAY_SCROLLING=0 LABELS display)
# The toolkit's own setting, as a desktop's settings.ini gives it.
set(classic_scrollbars_config ${CMAKE_CURRENT_BINARY_DIR}/classic-scrollbars-config)
file(WRITE ${classic_scrollbars_config}/gtk-3.0/settings.ini
     "[Settings]\ngtk-overlay-scrolling = false\n")
add_test(NAME snapshot_tests.WithTheOverlaySettingOff
         COMMAND snapshot_tests --gtest_filter=Scrollbars.*)
set_tests_properties(snapshot_tests.WithTheOverlaySettingOff PROPERTIES
                     ENVIRONMENT XDG_CONFIG_HOME=${classic_scrollbars_config} LABELS display)

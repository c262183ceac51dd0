# Page pixels at any desktop text size, measured by a child program on displays of the test's
# own (a private Xvfb, a headless Wayland compositor).
add_executable(text_scale_probe ${CMAKE_CURRENT_LIST_DIR}/TextScaleProbe.cpp)
target_link_libraries(text_scale_probe PRIVATE test_support pelvorik_app)
target_compile_definitions(text_scale_probe PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(text_scale_probe pelvorik-standin)
pelvorik_test(text_scale_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextScaleTest.cpp
  LINK pelvorik_app
  DEFINES TEXT_SCALE_PROBE_PATH="$<TARGET_FILE:text_scale_probe>"
  DEPENDS text_scale_probe)

pelvorik_test(edit_field_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditFieldTest.cpp
  LINK lookup_scenario)

add_executable(window_fit_probe ${CMAKE_CURRENT_LIST_DIR}/WindowFitProbe.cpp)
target_link_libraries(window_fit_probe PRIVATE pelvorik_app)
pelvorik_test(window_fit_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowFitTest.cpp
  DEFINES WINDOW_FIT_PROBE_PATH="$<TARGET_FILE:window_fit_probe>"
  DEPENDS window_fit_probe)

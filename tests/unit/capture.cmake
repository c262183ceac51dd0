# The whole-page snapshot, its update hold and the crops, on a fake page model: no display.
# The failure test counts the references to the work bitmaps with cairo itself.
pelvorik_test(capture_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WebUtilsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CaptureLockTest.cpp
           ${CMAKE_CURRENT_LIST_DIR}/CropTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CaptchaCaptureTest.cpp
  LINK fake_page pelvorik_routines PkgConfig::CAIRO)

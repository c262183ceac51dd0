# What the built program leaves on disk after a whole lookup against the stand-in.
pelvorik_test(disk_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiskTest.cpp)

# Fiscal codes as people write them, their check digit, and lists of them: no display.
pelvorik_test(codes_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CodesTest.cpp
  LINK pelvorik_codes)

# The form field operations' rules on the fake page: no display, no engine.
pelvorik_test(form_routine_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormRoutinesTest.cpp
  LINK fake_page pelvorik_routines)

pelvorik_test(formfields_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormFieldsTest.cpp
  LINK pelvorik_app)

pelvorik_test(diagnostics_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiagnosticsTest.cpp
  LINK pelvorik_app)

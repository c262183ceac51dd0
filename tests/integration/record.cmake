# The record of a check on the real engine against the stand-in: saved at once, through the save
# dialog, printed through the print dialog to a file, and in the user's language.
pkg_check_modules(GTK_UNIX_PRINT REQUIRED IMPORTED_TARGET gtk+-unix-print-3.0)
pelvorik_test(record_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecordTest.cpp
  LINK lookup_scenario pdf_reader PkgConfig::GTK_UNIX_PRINT
  DEPENDS catalogs
  # A read-only folder from a mount of its own, as root; the real user otherwise, for the engine.
  EMULATOR ${support}/own-mounts --as-user)

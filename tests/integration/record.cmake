# The record of a check on the real engine against the stand-in: saved at once, through the save
# dialog, printed through the print dialog to a file, and in the user's language.
pkg_check_modules(GTK_UNIX_PRINT REQUIRED IMPORTED_TARGET gtk+-unix-print-3.0)
add_executable(record_tests ${CMAKE_CURRENT_LIST_DIR}/RecordTest.cpp)
target_link_libraries(record_tests PRIVATE gtk_test_main lookup_scenario pdf_reader
                                           PkgConfig::GTK_UNIX_PRINT)
target_compile_definitions(record_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>"
                                                PELVORIK_PATH="$<TARGET_FILE:pelvorik>")
add_dependencies(record_tests pelvorik-standin pelvorik catalogs)
# A read-only folder from a mount of its own, as root; the real user otherwise, for the engine.
set_property(TARGET record_tests PROPERTY CROSSCOMPILING_EMULATOR ${support}/own-mounts --as-user)
gtest_discover_tests(record_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

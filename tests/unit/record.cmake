# The record of a check: the new file's rules, the page as PDF read back with poppler's tools,
# and what the program puts on it. No display.
find_program(PDFTOTEXT pdftotext REQUIRED)
add_library(pdf_reader STATIC ${support}/PdfReader.cpp)
target_include_directories(pdf_reader PUBLIC ${support})
target_link_libraries(pdf_reader PUBLIC platform_gfx PRIVATE PkgConfig::CAIRO)

add_executable(record_unit_tests ${CMAKE_CURRENT_LIST_DIR}/NewFileTest.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/RecordPageTest.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/RecordTest.cpp)
target_link_libraries(record_unit_tests PRIVATE pelvorik_routines platform_record platform_os
                                                pdf_reader PkgConfig::CAIRO GTest::gtest_main)
# In a mount namespace of its own where it can have one: a read-only folder and a full disk.
set_property(TARGET record_unit_tests PROPERTY CROSSCOMPILING_EMULATOR ${support}/own-mounts)
gtest_discover_tests(record_unit_tests DISCOVERY_TIMEOUT 60)

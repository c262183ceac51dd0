# The record of a check: the new file's rules, the page as PDF read back with poppler's tools,
# and what the program puts on it. No display.
find_program(PDFTOTEXT pdftotext REQUIRED)
add_library(pdf_reader STATIC ${support}/PdfReader.cpp)
target_include_directories(pdf_reader PUBLIC ${support})
target_link_libraries(pdf_reader PUBLIC platform_gfx PRIVATE PkgConfig::CAIRO)

pelvorik_test(record_unit_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NewFileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordPageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RecordTest.cpp
  LINK pelvorik_routines platform_record platform_os pdf_reader PkgConfig::CAIRO
  # In a mount namespace of its own where it can have one: a read-only folder and a full disk.
  EMULATOR ${support}/own-mounts)

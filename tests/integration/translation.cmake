pelvorik_test(translation_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TranslationTest.cpp
  LINK lookup_scenario raw_http_server
  DEFINES LOCALE_DIR="${PELVORIK_BUILD_DATADIR}/locale"
  DEPENDS catalogs)

# The translations' plumbing, without a display.
pelvorik_test(l10n_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TranslateTest.cpp
  LINK platform_l10n platform_net
  DEFINES LOCALE_DIR="${PELVORIK_BUILD_DATADIR}/locale"
  DEPENDS catalogs)

# The page scripts' codes and their wordings, in the catalog too.
pelvorik_test(page_codes_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PageCodesTest.cpp
  LINK platform_webkit platform_l10n
  DEFINES LOCALE_DIR="${PELVORIK_BUILD_DATADIR}/locale"
           PAGE_SCRIPTS_DIR="${PROJECT_SOURCE_DIR}/platform/webkit/js"
  DEPENDS catalogs)

# The translations' plumbing, without a display.
add_executable(l10n_tests ${CMAKE_CURRENT_LIST_DIR}/TranslateTest.cpp)
target_link_libraries(l10n_tests PRIVATE platform_l10n platform_net GTest::gtest_main)
target_compile_definitions(l10n_tests PRIVATE LOCALE_DIR="${PELVORIK_BUILD_DATADIR}/locale")
add_dependencies(l10n_tests catalogs)
gtest_discover_tests(l10n_tests DISCOVERY_TIMEOUT 60)

# The page scripts' codes and their wordings, in the catalog too.
add_executable(page_codes_tests ${CMAKE_CURRENT_LIST_DIR}/PageCodesTest.cpp)
target_link_libraries(page_codes_tests PRIVATE platform_webkit platform_l10n GTest::gtest_main)
target_compile_definitions(page_codes_tests PRIVATE LOCALE_DIR="${PELVORIK_BUILD_DATADIR}/locale"
                           PAGE_SCRIPTS_DIR="${PROJECT_SOURCE_DIR}/platform/webkit/js")
add_dependencies(page_codes_tests catalogs)
gtest_discover_tests(page_codes_tests DISCOVERY_TIMEOUT 60)

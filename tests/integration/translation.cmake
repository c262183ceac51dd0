add_executable(translation_tests ${CMAKE_CURRENT_LIST_DIR}/TranslationTest.cpp)
target_link_libraries(translation_tests PRIVATE gtk_test_main lookup_scenario raw_http_server)
target_compile_definitions(translation_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>"
                                                     LOCALE_DIR="${PELVORIK_BUILD_DATADIR}/locale")
add_dependencies(translation_tests pelvorik-standin catalogs)
gtest_discover_tests(translation_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

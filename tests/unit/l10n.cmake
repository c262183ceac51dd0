# The translations' plumbing, without a display.
add_executable(l10n_tests ${CMAKE_CURRENT_LIST_DIR}/TranslateTest.cpp)
target_link_libraries(l10n_tests PRIVATE platform_l10n GTest::gtest_main)
gtest_discover_tests(l10n_tests DISCOVERY_TIMEOUT 60)

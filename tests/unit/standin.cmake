# The stand-in site: its logic without a server, and one test against the real program.
add_executable(standin_tests
  ${CMAKE_CURRENT_LIST_DIR}/StandinFiscalCodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandinCaptchaTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandinSiteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandinServerTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/Spawn.cpp)
target_include_directories(standin_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# The gzip bomb is unpacked to check it.
find_package(ZLIB REQUIRED)
target_link_libraries(standin_tests PRIVATE standin_core ZLIB::ZLIB GTest::gtest_main)
target_compile_definitions(standin_tests PRIVATE STANDIN_PATH="$<TARGET_FILE:pelvorik-standin>")
add_dependencies(standin_tests pelvorik-standin)
gtest_discover_tests(standin_tests DISCOVERY_TIMEOUT 60)

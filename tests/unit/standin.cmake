# The stand-in site: its logic without a server, and one test against the real program.
# The gzip bomb is unpacked to check it.
find_package(ZLIB REQUIRED)
pelvorik_test(standin_tests STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StandinFiscalCodeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StandinCaptchaTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StandinSiteTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StandinServerTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/support/Spawn.cpp
  LINK standin_core ZLIB::ZLIB)
target_include_directories(standin_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

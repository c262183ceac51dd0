# The answer as data on the fake page, its JSON lines, and the line output on real pipes: no
# display, no engine.
add_executable(answer_tests ${CMAKE_CURRENT_LIST_DIR}/AnswerTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/LineOutputTest.cpp)
target_link_libraries(answer_tests PRIVATE fake_page pelvorik_routines platform_own
                                           GTest::gtest_main)
gtest_discover_tests(answer_tests DISCOVERY_TIMEOUT 60)

# The answer as data on the real engine: answer pages, the program's lines, its copy and its
# description against the stand-in, and the built program's output read by real clients.
add_executable(answer_page_tests ${CMAKE_CURRENT_LIST_DIR}/AnswerPageTest.cpp)
target_link_libraries(answer_page_tests PRIVATE gtk_test_main pelvorik_app)
gtest_discover_tests(answer_page_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS display)

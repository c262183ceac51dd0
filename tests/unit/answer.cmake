# The answer as data on the fake page, its JSON lines, and the line output on real pipes: no
# display, no engine.
pelvorik_test(answer_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnswerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LineOutputTest.cpp
  LINK fake_page pelvorik_routines platform_own)

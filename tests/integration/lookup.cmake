pelvorik_test(lookup_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LookupTest.cpp
  LINK lookup_scenario)

# xdotool drives the pointer and keyboard of the test's own X server, which it finds in DISPLAY.
pelvorik_test(lookup_user_tests DISPLAY STANDIN PROGRAM
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LookupAsUserTest.cpp
  LINK pelvorik_app)

pelvorik_test(lookup_edge_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LookupEdgeTest.cpp
  LINK lookup_scenario)

# Only an answer is a result: error pages, empty answers, pages and forms that are not the
# lookup's, answers that moved on, each with its message, its line and the way back.
pelvorik_test(only_an_answer_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OnlyAnAnswerTest.cpp
  LINK lookup_scenario)

# Pages held to a bound on the real engine: loads of the page's own, memory.
pelvorik_test(page_bounds_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PageBoundsTest.cpp
  LINK process_tree)

# The same bounds in whole lookups against the stand-in.
pelvorik_test(bounded_lookup_tests DISPLAY STANDIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoundedLookupTest.cpp
  LINK lookup_scenario)

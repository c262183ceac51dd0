# The page scripts: each file parses as JavaScript, and the build's check of the operations'
# names refuses a script whose names differ from PageOperation.h.
set(page_scripts_dir ${PROJECT_SOURCE_DIR}/platform/webkit/js)
file(GLOB page_scripts CONFIGURE_DEPENDS ${page_scripts_dir}/*.js)
foreach(script ${page_scripts})
  get_filename_component(name ${script} NAME_WE)
  # Node is looked for when the test runs, so a machine without it says so rather than failing.
  add_test(NAME PageScripts.Parses.${name}
           COMMAND sh -c "command -v node >/dev/null || { echo 'node is not installed: the page script is not parsed'; exit 77; }; exec node --check \"$1\""
                   sh ${script})
  set_tests_properties(PageScripts.Parses.${name} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()
add_test(NAME PageScripts.MisspeltOperationDoesNotBuild
         COMMAND ${CMAKE_COMMAND} -DSCRIPTS=${page_scripts_dir}
                 -DOPERATIONS=${PROJECT_SOURCE_DIR}/platform/webkit/PageOperation.h
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/misspelt_operation
                 -DCHECK=${PROJECT_SOURCE_DIR}/cmake/PageScripts.cmake
                 -P ${CMAKE_CURRENT_LIST_DIR}/scripts/MisspeltOperation.cmake)

# The lookup page's facts live in src/LookupPage.h alone; the check first shows that it finds
# each of them spelt elsewhere.
add_test(NAME LookupPage.FactsSpeltOnce
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/LookupPageOnce.py ${PROJECT_SOURCE_DIR})
add_test(NAME LookupPage.CheckFindsEachFact
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scripts/LookupPageOnce.py ${PROJECT_SOURCE_DIR}
                 --self-test)

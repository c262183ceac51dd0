# The build keeps the layers apart: code of the program that includes WebKit does not compile.
# The probe is built only by its test, which passes on the compiler's "no such file" for WebKit's
# header and fails on anything else, a successful build included.
add_library(src_includes_webkit OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/IncludesWebKit.cpp)
target_link_libraries(src_includes_webkit PRIVATE pelvorik_app)
add_test(NAME Layering.ProgramCannotIncludeWebKit
         COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target src_includes_webkit)
# It builds in the tree, as packing does.
set_tests_properties(Layering.ProgramCannotIncludeWebKit PROPERTIES
                     PASS_REGULAR_EXPRESSION "webkit2/webkit2\\.h: No such file"
                     RESOURCE_LOCK build_tree)

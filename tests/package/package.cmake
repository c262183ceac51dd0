# The install tree and the Debian package of this build, checked with Debian's own tools.
add_test(NAME Install.EveryFileInPlaceAndValid
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstallTest.sh ${CMAKE_BINARY_DIR} ${PELVORIK_APP_ID}
                 ${PROJECT_VERSION})
set_tests_properties(Install.EveryFileInPlaceAndValid PROPERTIES LABELS package)

# A package is made from the Release build; a sanitizer build is no program to ship.
if(NOT PELVORIK_SANITIZE)
  add_test(NAME Package.BuiltCheckedAndUnpacked
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PackageTest.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(Package.BuiltCheckedAndUnpacked PROPERTIES LABELS package)
  add_test(NAME Package.ReproducibleFromTheLastCommit
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ReproducibleTest.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR})
  add_test(NAME Package.OnlyThePathOnStdout
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PackageLogTest.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR})
  set_tests_properties(Package.ReproducibleFromTheLastCommit Package.OnlyThePathOnStdout
                       PROPERTIES LABELS package)
  # The edit fields with no fonts but those of the package's dependencies.
  add_test(NAME Package.FieldsWholeWithItsFontsAlone
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PackagedFontsTest.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR} $<TARGET_FILE:edit_field_tests>)
  set_tests_properties(Package.FieldsWholeWithItsFontsAlone PROPERTIES LABELS "package;display")
endif()

# The README's screenshots can still be made: the script drives this build on an X server the
# test starts for itself.
if(NOT PELVORIK_SANITIZE)
  add_test(NAME Screenshots.BothWindowsCaptured
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ScreenshotsTest.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR})
  set_tests_properties(Screenshots.BothWindowsCaptured PROPERTIES LABELS display)
endif()

add_test(NAME Docs.EverySettingInHelpManualAndGuide
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/SettingsDocumentedTest.sh ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:pelvorik>)

# The README and the guides in docs/ link to each other's sections; none leads nowhere.
add_test(NAME Docs.EveryLinkLeadsSomewhere
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/DocsLinksTest.py ${CMAKE_SOURCE_DIR})

# Started from the menu there is no code: the manual says where it goes and what follows.
add_test(NAME Docs.ManualSaysWhatHappensWithoutACode
         COMMAND grep -q "^Without a fiscal code, as when it is started from the desktop's menu"
                 ${CMAKE_SOURCE_DIR}/data/pelvorik.1.in)

add_test(NAME Translations.CatalogsCheckedAndComplete
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/TranslationsTest.sh ${CMAKE_SOURCE_DIR})

# Installing and packing run the tree's own install step (and CPack its build), which writes into
# the build tree: one at a time, beside every other test.
set_tests_properties(Install.EveryFileInPlaceAndValid PROPERTIES RESOURCE_LOCK build_tree)
if(NOT PELVORIK_SANITIZE)
  set_tests_properties(Package.BuiltCheckedAndUnpacked Package.ReproducibleFromTheLastCommit
                       Package.OnlyThePathOnStdout Package.FieldsWholeWithItsFontsAlone
                       PROPERTIES RESOURCE_LOCK build_tree)
endif()

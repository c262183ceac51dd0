# The install tree and the Debian package of this build, checked with Debian's own tools.
add_test(NAME Install.EveryFileInPlaceAndValid
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstallTest.sh ${CMAKE_BINARY_DIR} ${PELVORIK_APP_ID}
                 ${PROJECT_VERSION})
set_tests_properties(Install.EveryFileInPlaceAndValid PROPERTIES LABELS package)

# The package, as dpkg-buildpackage makes it from debian/ (scripts/package), is built once into
# package-test/ and checked there by the tests that need it. It is built from the sources alone,
# so the sanitizer build, which has the same sources, leaves it to this one.
if(NOT PELVORIK_SANITIZE)
  set(made ${CMAKE_BINARY_DIR}/package-test)
  add_test(NAME Package.OnlyThePathOnStdout
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PackageLogTest.sh ${CMAKE_SOURCE_DIR} ${made})
  set_tests_properties(Package.OnlyThePathOnStdout PROPERTIES FIXTURES_SETUP package)
  add_test(NAME Package.BuiltCheckedAndUnpacked
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PackageTest.sh ${CMAKE_SOURCE_DIR} ${made}
                   ${PROJECT_VERSION})
  add_test(NAME Package.ReproducibleFromTheLastCommit
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ReproducibleTest.sh ${CMAKE_SOURCE_DIR} ${made})
  # The edit fields with no fonts but those of the package's dependencies.
  add_test(NAME Package.FieldsWholeWithItsFontsAlone
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PackagedFontsTest.sh ${made}
                   $<TARGET_FILE:edit_field_tests>)
  set_tests_properties(Package.BuiltCheckedAndUnpacked Package.ReproducibleFromTheLastCommit
                       Package.FieldsWholeWithItsFontsAlone PROPERTIES FIXTURES_REQUIRED package)
  set_tests_properties(Package.OnlyThePathOnStdout Package.BuiltCheckedAndUnpacked
                       Package.ReproducibleFromTheLastCommit PROPERTIES LABELS package)
  set_tests_properties(Package.FieldsWholeWithItsFontsAlone PROPERTIES LABELS "package;display")
  # dpkg-buildpackage itself in a clean clone of the last commit: nothing the build needs is
  # left out of git, and lintian and hardening-check pass there too.
  add_test(NAME Package.BuiltByDpkgInACleanClone
           COMMAND bash -c "out=$(mktemp -d) && trap 'rm -rf \"$out\"' EXIT && \"$0\" \"$out\""
                   ${CMAKE_SOURCE_DIR}/scripts/check-source-package)
  set_tests_properties(Package.BuiltByDpkgInACleanClone PROPERTIES LABELS package)
  # Each package build compiles the program with every core: one at a time.
  set_tests_properties(Package.OnlyThePathOnStdout Package.ReproducibleFromTheLastCommit
                       Package.BuiltByDpkgInACleanClone PROPERTIES RESOURCE_LOCK package_build)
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

# The README and the guides in docs/ link to each other's sections; none leads nowhere, and the
# README's map of the folders leaves none out.
add_test(NAME Docs.EveryLinkLeadsSomewhere
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/DocsLinksTest.py ${CMAKE_SOURCE_DIR})

# Started from the menu there is no code: the manual says where it goes and what follows.
add_test(NAME Docs.ManualSaysWhatHappensWithoutACode
         COMMAND grep -q "^Without a fiscal code, as when it is started from the desktop's menu"
                 ${CMAKE_SOURCE_DIR}/data/pelvorik.1.in)

add_test(NAME Translations.CatalogsCheckedAndComplete
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/TranslationsTest.sh ${CMAKE_SOURCE_DIR})

# Installing runs the tree's own install step, which writes into the build tree: one at a time.
set_tests_properties(Install.EveryFileInPlaceAndValid PROPERTIES RESOURCE_LOCK build_tree)

add_test(NAME Translations.ManualPageRomanianThroughout
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ManualTranslatedTest.sh
                 ${CMAKE_BINARY_DIR}/data/pelvorik.1 ${CMAKE_BINARY_DIR}/po/man/ro/pelvorik.1)

add_test(NAME Build.ReleaseDefaultIsO2WithDebugInformation
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/DefaultFlagsTest.sh ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:pelvorik> ${CMAKE_BUILD_TYPE})

# The clean-root check's judge of the captcha field (scripts/field-ink), on fields drawn in its face.
add_test(NAME CleanRoot.TheFieldIsJudgedByItsInk
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/FieldInkTest.sh ${CMAKE_SOURCE_DIR})

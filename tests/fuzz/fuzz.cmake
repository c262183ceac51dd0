# libFuzzer targets, only for clang builds with PELVORIK_FUZZ.
if(PELVORIK_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(platform_dir ${CMAKE_CURRENT_LIST_DIR}/../../platform)
  set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
  add_custom_target(fuzz_targets)

  # One target: the sources under test are compiled into it, instrumented, instead of linking
  # their libraries. Its smoke run takes `seconds` of the run's fixed time; the runs take turns
  # on one core (the lock), so the whole run lasts the sum of their times.
  function(pelvorik_fuzz name seconds seeds)
    cmake_parse_arguments(PARSE_ARGV 3 fuzz "" "" "SOURCES;INCLUDES;LIBRARIES")
    add_executable(${name} ${fuzz_SOURCES})
    target_include_directories(${name} PRIVATE ${platform_dir} ${fuzz_INCLUDES})
    # Messages are looked up in the catalog (l10n/Translate.cpp among the sources).
    target_compile_definitions(${name} PRIVATE
      PELVORIK_INSTALLED_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -g)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${fuzz_LIBRARIES})
    add_dependencies(fuzz_targets ${name})
    # libFuzzer writes new inputs into the first corpus folder: keep that one in the build
    # tree so the committed seeds stay untouched.
    set(work_corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${work_corpus})
    add_test(NAME ${name}_smoke
             COMMAND ${name} -max_total_time=${seconds} -runs=2000000 -timeout=10
                     -rss_limit_mb=2048 ${work_corpus} ${seeds})
    set_tests_properties(${name}_smoke PROPERTIES TIMEOUT 120 LABELS fuzz RESOURCE_LOCK fuzz_core)
  endfunction()

  pkg_check_modules(FUZZ_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
  pelvorik_fuzz(jpeg_decode_fuzz 7 ${fuzz_dir}/corpus
                SOURCES ${fuzz_dir}/JpegDecodeFuzz.cpp ${platform_dir}/jpeg/JpegDecode.cpp
                        ${platform_dir}/l10n/Translate.cpp
                LIBRARIES PkgConfig::TURBOJPEG)
  pelvorik_fuzz(site_check_fuzz 2 ${fuzz_dir}/corpus-site
                SOURCES ${fuzz_dir}/SiteCheckFuzz.cpp ${PROJECT_SOURCE_DIR}/src/Settings.cpp
                        ${platform_dir}/dom/Strings.cpp ${platform_dir}/l10n/Translate.cpp
                INCLUDES ${PROJECT_SOURCE_DIR}/src
                LIBRARIES PkgConfig::FUZZ_GLIB)
  pelvorik_fuzz(utf16_fuzz 2 ${fuzz_dir}/corpus-text
                SOURCES ${fuzz_dir}/Utf16Fuzz.cpp ${platform_dir}/dom/Strings.cpp
                        ${platform_dir}/l10n/Translate.cpp
                LIBRARIES PkgConfig::FUZZ_GLIB)
  pelvorik_fuzz(hex_fuzz 2 ${fuzz_dir}/corpus-text
                SOURCES ${fuzz_dir}/HexFuzz.cpp ${platform_dir}/webkit/HexText.cpp)
  pelvorik_fuzz(escape_html_fuzz 2 ${fuzz_dir}/corpus-text
                SOURCES ${fuzz_dir}/EscapeHtmlFuzz.cpp ${PROJECT_SOURCE_DIR}/standin/Html.cpp
                INCLUDES ${PROJECT_SOURCE_DIR}/standin
                LIBRARIES PkgConfig::FUZZ_GLIB)
  pkg_check_modules(FUZZ_JSON_GLIB REQUIRED IMPORTED_TARGET json-glib-1.0)
  pelvorik_fuzz(json_line_fuzz 2 ${fuzz_dir}/corpus-text
                SOURCES ${fuzz_dir}/JsonLineFuzz.cpp ${platform_dir}/json/JsonLine.cpp
                LIBRARIES PkgConfig::FUZZ_JSON_GLIB)
endif()

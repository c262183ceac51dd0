# libFuzzer targets, only for clang builds with PELVORIK_FUZZ.
if(PELVORIK_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The decoder's sources (and its messages' catalog lookup) are compiled here, instrumented,
  # instead of linking platform_jpeg.
  set(platform_dir ${CMAKE_CURRENT_LIST_DIR}/../../platform)
  add_executable(jpeg_decode_fuzz ${CMAKE_CURRENT_LIST_DIR}/JpegDecodeFuzz.cpp
                                  ${platform_dir}/jpeg/JpegDecode.cpp
                                  ${platform_dir}/l10n/Translate.cpp)
  target_include_directories(jpeg_decode_fuzz PRIVATE ${platform_dir})
  target_compile_definitions(jpeg_decode_fuzz PRIVATE
    PELVORIK_INSTALLED_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
  target_compile_options(jpeg_decode_fuzz PRIVATE -fsanitize=fuzzer,address -g)
  target_link_options(jpeg_decode_fuzz PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(jpeg_decode_fuzz PRIVATE PkgConfig::TURBOJPEG)

  # libFuzzer writes new inputs into the first corpus folder: keep that one in the build tree
  # so the committed seeds stay untouched.
  set(fuzz_work_corpus ${CMAKE_CURRENT_BINARY_DIR}/jpeg_decode_corpus)
  file(MAKE_DIRECTORY ${fuzz_work_corpus})
  add_test(NAME jpeg_decode_fuzz_smoke
           COMMAND jpeg_decode_fuzz -max_total_time=20 -runs=200000 -timeout=10
                   -rss_limit_mb=2048 ${fuzz_work_corpus} ${CMAKE_CURRENT_LIST_DIR}/corpus)
  set_tests_properties(jpeg_decode_fuzz_smoke PROPERTIES TIMEOUT 120 LABELS fuzz)
  add_custom_target(fuzz_targets DEPENDS jpeg_decode_fuzz)
endif()

# Read once each language is enabled, after the compiler's own defaults: a Release build takes
# -O2 -g, as distributions build, rather than CMake's -O3 without debug information. Flags the
# user gives win: CMAKE_<LANG>_FLAGS_RELEASE on the command line or in the cache, or CFLAGS and
# CXXFLAGS in the environment, which then choose the optimisation and debug information alone.
if(DEFINED ENV{CFLAGS})
  set(CMAKE_C_FLAGS_RELEASE_INIT "-DNDEBUG")
else()
  set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -g -DNDEBUG")
endif()
if(DEFINED ENV{CXXFLAGS})
  set(CMAKE_CXX_FLAGS_RELEASE_INIT "-DNDEBUG")
else()
  set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -g -DNDEBUG")
endif()

# Read once each language is enabled, after the compiler's own defaults: a Release build takes
# -O2 -g, as distributions build, rather than CMake's -O3 without debug information. A flag set
# on the command line or in the cache still wins.
set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -g -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -g -DNDEBUG")

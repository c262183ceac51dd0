#!/usr/bin/env bash
# A plain CMake build's Release flags: -O2 -g by default, the user's CXXFLAGS alone when given,
# and the program built so is not stripped. Usage: DefaultFlagsTest.sh SOURCE_DIR PROGRAM BUILD_TYPE
set -euo pipefail
source=$1
program=$2
type=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
release_flags() {
  cmake -S "$source" -B "$scratch/$1" -DBUILD_TESTING=OFF >/dev/null
  sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:STRING=//p' "$scratch/$1/CMakeCache.txt"
}
flags=$(unset CFLAGS CXXFLAGS; release_flags plain)
[ "$flags" = "-O2 -g -DNDEBUG" ] || { echo "FAIL the Release default is: $flags"; failed=1; }
echo "default Release flags: $flags"
flags=$(CXXFLAGS=-O1 release_flags user)
[ "$flags" = "-DNDEBUG" ] || { echo "FAIL with CXXFLAGS set, the Release flags are: $flags"; failed=1; }
echo "with CXXFLAGS=-O1: $flags (and -O1)"
if [ "$type" = Release ]; then
  readelf -S "$program" | grep -qF .debug_info || { echo "FAIL the Release program has no debug information"; failed=1; }
  echo "the Release program keeps its debug information"
fi
exit $failed

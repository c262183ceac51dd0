#!/usr/bin/env bash
# scripts/package keeps its steps' output off standard output: a build prints the package's path
# alone, and a failed one prints nothing there and names the log that holds the failure. The
# package it makes, in OUT_DIR, is the one the other package tests check.
# Usage: PackageLogTest.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source=$1
made=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

rm -rf "$made"
out=$("$source/scripts/package" "$scratch/tree" "$made")
if [ "$out" = "$made/$(basename "$out")" ] && [[ $out == *.deb ]] && [ -f "$out" ]; then
  echo "ok   stdout is the path alone: $out"
else
  echo "FAIL stdout is not the package's path alone:"
  echo "$out"
  failed=1
fi
grep -q "^dpkg-deb: building package 'pelvorik' in " "$made/package.log" ||
  { echo "FAIL dpkg-buildpackage's own report is not in the log"; failed=1; }
[ ! -e "$scratch/tree/debian-build" ] || { echo "FAIL the build's copy of the sources is left"; failed=1; }
echo "made: $(cd "$made" && ls | tr '\n' ' ')"

# Sources whose build breaks (a copy without its git history, which packs all the same): the
# build fails with a message of its own.
mkdir -p "$scratch/broken"
(cd "$source" && git ls-files -z | xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
  tar --null -T - -cf -) | tar -C "$scratch/broken" -xf -
echo 'message(FATAL_ERROR "configuration broken on purpose")' >>"$scratch/broken/CMakeLists.txt"
status=0
"$scratch/broken/scripts/package" "$scratch/broken-tree" "$scratch/failed" >"$scratch/stdout" \
  2>"$scratch/stderr" || status=$?
log=$scratch/failed/package.log
if [ "$status" -eq 0 ]; then
  echo "FAIL broken sources make a package"
  failed=1
elif [ -s "$scratch/stdout" ]; then
  echo "FAIL a failed build prints on stdout: $(cat "$scratch/stdout")"
  failed=1
elif ! grep -qF "$log" "$scratch/stderr" || ! grep -q 'broken on purpose' "$log"; then
  echo "FAIL stderr does not name the log that holds the failure:"
  cat "$scratch/stderr"
  failed=1
else
  echo "ok   failure: $(cat "$scratch/stderr")"
fi
exit $failed

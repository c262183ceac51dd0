#!/usr/bin/env bash
# scripts/package keeps its steps' output off standard output: a pack prints the package's path
# alone, and a failed one prints nothing there and names the log that holds the failure.
# Usage: PackageLogTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

out=$("$source/scripts/package" "$build" "$scratch/out")
if [ "$out" = "$scratch/out/$(basename "$out")" ] && [[ $out == *.deb ]] && [ -f "$out" ]; then
  echo "ok   stdout is the path alone: $out"
else
  echo "FAIL stdout is not the package's path alone:"
  echo "$out"
  failed=1
fi
grep -q 'CPack: - package: .* generated' "$scratch/out/package.log" ||
  { echo "FAIL cpack's own report is not in the log"; failed=1; }

# A tree whose CPack configuration breaks: cpack fails with a message of its own.
mkdir -p "$scratch/broken"
cp "$build/CMakeCache.txt" "$scratch/broken/"
echo 'message(FATAL_ERROR "configuration broken on purpose")' >"$scratch/broken/CPackConfig.cmake"
status=0
"$source/scripts/package" "$scratch/broken" "$scratch/failed" >"$scratch/stdout" 2>"$scratch/stderr" ||
  status=$?
log=$scratch/failed/package.log
if [ "$status" -eq 0 ]; then
  echo "FAIL a broken configuration packs"
  failed=1
elif [ -s "$scratch/stdout" ]; then
  echo "FAIL a failed pack prints on stdout: $(cat "$scratch/stdout")"
  failed=1
elif ! grep -qF "$log" "$scratch/stderr" || ! grep -q 'broken on purpose' "$log"; then
  echo "FAIL stderr does not name the log that holds the failure:"
  cat "$scratch/stderr"
  failed=1
else
  echo "ok   failure: $(cat "$scratch/stderr")"
fi
exit $failed

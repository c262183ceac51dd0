#!/usr/bin/env bash
# scripts/screenshots on the current display: both pictures made, each the window's size.
# Usage: ScreenshotsTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$1/scripts/screenshots" --on-this-display "$2" "$scratch"
failed=0
for expected in "captcha-window.png 552x66" "result-window.png 552x766"; do
  set -- $expected
  size=$(identify -format '%wx%h' "$scratch/$1" 2>&1 || true)
  if [ "$size" = "$2" ]; then echo "ok   $1 $size"; else echo "FAIL $1: $size, not $2"; failed=1; fi
done
exit $failed

#!/usr/bin/env bash
# scripts/screenshots on an X server of the test's own: the windows' pictures made, each the
# window's size, and the record's page at 72 dots per inch, an A4 sheet. Its pointer and keyboard are the script's alone, so the test runs beside the others.
# Usage: ScreenshotsTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
scratch=$(mktemp -d)
# The server picks a free display and writes its number to the pipe.
coproc XSERVER { exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 2>/dev/null; }
trap 'kill "$XSERVER_PID" 2>/dev/null || true; rm -rf "$scratch"' EXIT
read -r -t 20 number <&"${XSERVER[0]}" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
unset WAYLAND_DISPLAY
"$1/scripts/screenshots" --on-this-display "$2" "$scratch"
failed=0
for expected in "captcha-window.png 552x66" "result-window.png 552x766" "record.png 596x842"; do
  set -- $expected
  size=$(identify -format '%wx%h' "$scratch/$1" 2>&1 || true)
  if [ "$size" = "$2" ]; then echo "ok   $1 $size"; else echo "FAIL $1: $size, not $2"; failed=1; fi
done
exit $failed

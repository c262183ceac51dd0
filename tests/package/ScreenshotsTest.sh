#!/usr/bin/env bash
# scripts/screenshots on an X server of the test's own: the windows' pictures made, each the
# window's size, and the record's page at 72 dots per inch, an A4 sheet. Its pointer and keyboard
# are the script's alone, so the test runs beside the others.
# Usage: ScreenshotsTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
scratch=$(mktemp -d)
# A named display, away from the low numbers that servers ending elsewhere still unlink their
# sockets from; its lock makes a clash fail, and another number is tried. The server writes the
# number once it takes clients.
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi; rm -rf "$scratch"' EXIT
for _ in $(seq 20); do
  number=$((1000 + RANDOM % 30000))
  : >"$scratch/display"
  Xvfb ":$number" -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" 2>/dev/null &
  server=$!
  for _ in $(seq 200); do
    if [ -s "$scratch/display" ] || ! kill -0 "$server" 2>/dev/null; then break; fi
    sleep 0.1
  done
  [ "$(cat "$scratch/display")" = "$number" ] && break
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server= number=
done
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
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

#!/usr/bin/env bash
# Every setting the program reads is documented in all three places a user looks: --help, the
# manual page and the user's guide's settings table. Usage: SettingsDocumentedTest.sh SOURCE_DIR PROGRAM
set -euo pipefail
source=$1
program=$2
names=$(grep -rhoE '"PELVORIK_[A-Z0-9_]+"' "$source/src" "$source/platform" | tr -d '"' | sort -u)
[ -n "$names" ] || { echo "FAIL no setting found in the sources"; exit 1; }
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
failed=0
for name in $names; do
  grep -qw -- "$name" <<<"$help" || { echo "FAIL --help lacks $name"; failed=1; }
  grep -qx -- ".B $name" "$source/data/pelvorik.1.in" || { echo "FAIL the manual page lacks $name"; failed=1; }
  grep -qF -- "| \`$name\` |" "$source/docs/user-guide.md" || { echo "FAIL the user's guide's table lacks $name"; failed=1; }
  echo "checked $name"
done
exit $failed

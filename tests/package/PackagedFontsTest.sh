#!/usr/bin/env bash
# The edit fields draw what is typed whole with the fonts that the package brings and no others:
# the font files of the packages its Depends names, as this machine installed them, are the only
# ones fontconfig is shown while the edit-field test runs.
# Usage: PackagedFontsTest.sh MADE_DIR EDIT_FIELD_TESTS
set -euo pipefail
made=$1
edit_field_tests=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$(ls "$made"/pelvorik_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
mkdir -p "$scratch/fonts" "$scratch/home" "$scratch/cache"
# Of alternatives ("a | b") apt installs the first.
for dependency in $(tr ',' '\n' <<<"$depends" | sed 's/|.*//; s/(.*)//; s/:any//' | tr -d ' '); do
  { dpkg -L "$dependency" 2>/dev/null || true; } | { grep -E '\.(ttf|otf|ttc|pfb|pcf\.gz)$' || true; } |
    while read -r file; do
      [ -f "$file" ] && ln -s "$file" "$scratch/fonts/$(basename "$file")"
      echo "$dependency"
    done
done | sort -u >"$scratch/font-packages"
[ -s "$scratch/font-packages" ] || { echo "FAIL the package brings no font"; exit 1; }
echo "font packages: $(tr '\n' ' ' <"$scratch/font-packages")"

cat >"$scratch/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$scratch/fonts</dir>
  <cachedir>$scratch/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
# No user font directory and no other configuration either.
export FONTCONFIG_FILE=$scratch/fonts.conf HOME=$scratch/home XDG_DATA_HOME=$scratch/home
export XDG_CONFIG_HOME=$scratch/home XDG_CACHE_HOME=$scratch/cache
seen=$(fc-list --format '%{file}\n' | LC_ALL=C sort -u)
expected=$(find "$scratch/fonts" -mindepth 1 | LC_ALL=C sort)
if [ "$seen" != "$expected" ]; then
  echo "FAIL fontconfig sees other fonts than the package's:"
  diff <(echo "$expected") <(echo "$seen") || true
  exit 1
fi
echo "fonts: $(find "$scratch/fonts" -mindepth 1 -printf '%f ')"
echo "the captcha field's face: $(fc-match --format '%{family[0]} %{style[0]}' 'Liberation Sans Narrow')"
"$edit_field_tests" --gtest_brief=1

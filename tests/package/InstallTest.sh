#!/usr/bin/env bash
# The install tree, file by file: each file where Debian keeps it, each accepted by the
# validator its kind has. Usage: InstallTest.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
app=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch" cmake --install "$build" --prefix /usr >/dev/null

expected="usr/bin/pelvorik
usr/share/applications/$app.desktop
usr/share/doc/pelvorik/changelog
usr/share/doc/pelvorik/copyright
usr/share/icons/hicolor/128x128/apps/$app.png
usr/share/icons/hicolor/16x16/apps/$app.png
usr/share/icons/hicolor/24x24/apps/$app.png
usr/share/icons/hicolor/32x32/apps/$app.png
usr/share/icons/hicolor/48x48/apps/$app.png
usr/share/icons/hicolor/64x64/apps/$app.png
usr/share/icons/hicolor/scalable/apps/$app.svg
usr/share/locale/ro/LC_MESSAGES/pelvorik.mo
usr/share/man/man1/pelvorik.1
usr/share/man/ro/man1/pelvorik.1
usr/share/metainfo/$app.metainfo.xml"
installed=$(cd "$scratch" && find . -type f -printf '%P\n' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  echo "installed files differ from the expected ones:"
  diff <(echo "$expected") <(echo "$installed") || true
  exit 1
fi

failed=0
check() {
  local what=$1
  shift
  local output
  if ! output=$("$@" 2>&1) || [ -n "$output" ]; then
    echo "FAIL $what: $*"
    echo "$output"
    failed=1
  else
    echo "ok   $what"
  fi
}
[ -x "$scratch/usr/bin/pelvorik" ] || { echo "FAIL the program is not executable"; failed=1; }
check "desktop entry" desktop-file-validate "$scratch/usr/share/applications/$app.desktop"
# With the network and without: the metainfo names no address that the validator would fetch.
for net in --no-net ""; do
  metainfo=$(appstreamcli validate $net "$scratch/usr/share/metainfo/$app.metainfo.xml" 2>&1) || {
    echo "FAIL AppStream metainfo (validate ${net:-with the network})"
    echo "$metainfo"
    failed=1
  }
  echo "ok   AppStream metainfo, validate ${net:-with the network}: ${metainfo//$'\n'/ }"
done
# man writes the formatted page to stdout and every groff or man warning to stderr.
check "manual page" bash -c 'LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" >/dev/null' \
  man "$scratch/usr/share/man/man1/pelvorik.1"
check "Romanian manual page" bash -c \
  'LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" >/dev/null' \
  man "$scratch/usr/share/man/ro/man1/pelvorik.1"
check "Romanian catalog" msgunfmt -o /dev/null "$scratch/usr/share/locale/ro/LC_MESSAGES/pelvorik.mo"
# Installed anywhere, the program finds its catalog beside it.
[ "$(LC_ALL=ro_RO.UTF-8 LANGUAGE= "$scratch/usr/bin/pelvorik" --help | head -n 1)" = \
  "Utilizare: pelvorik [--json] [--save-dir DOSAR] [COD-FISCAL]" ] ||
  { echo "FAIL the installed program does not answer in Romanian"; failed=1; }
check "icon" xmllint --noout "$scratch/usr/share/icons/hicolor/scalable/apps/$app.svg"
grep -q '^<svg ' "$scratch/usr/share/icons/hicolor/scalable/apps/$app.svg" ||
  { echo "FAIL the icon is no SVG picture"; failed=1; }
for size in 16 24 32 48 64 128; do
  file -b "$scratch/usr/share/icons/hicolor/${size}x$size/apps/$app.png" |
    grep -q "^PNG image data, $size x $size," ||
    { echo "FAIL the icon of $size pixels is no PNG picture of that size"; failed=1; }
done
# The desktop entry, the metainfo and the icon name one another.
grep -qx "Icon=$app" "$scratch/usr/share/applications/$app.desktop" ||
  { echo "FAIL the desktop entry does not name the icon $app"; failed=1; }
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" \
  "$scratch/usr/share/metainfo/$app.metainfo.xml" ||
  { echo "FAIL the metainfo does not launch $app.desktop"; failed=1; }
# The metainfo states the licence. The project has no home page, so it names no web address at
# all: no screenshots unless their address is given at build time.
grep -q '<project_license>MIT</project_license>' "$scratch/usr/share/metainfo/$app.metainfo.xml" ||
  { echo "FAIL the metainfo's project licence is not MIT"; failed=1; }
if grep -n '://' "$scratch/usr/share/metainfo/$app.metainfo.xml" "$scratch/usr/share/applications/$app.desktop"; then
  echo "FAIL the metainfo or the desktop entry names a web address"
  failed=1
fi
# Given an address, the README's two pictures are the screenshots, under it.
cmake -S "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")" -B "$scratch/shots" \
  -DBUILD_TESTING=OFF -DPELVORIK_SCREENSHOT_BASE_URL=https://example.org/tarvendo/docs/ >/dev/null
given=$scratch/shots/data/$app.metainfo.xml
shots=$(sed -n 's|.*<image type="source">\(.*\)</image>.*|\1|p' "$given" | tr '\n' ' ')
[ "$shots" = "https://example.org/tarvendo/docs/captcha-window.png https://example.org/tarvendo/docs/result-window.png " ] ||
  { echo "FAIL the given address's screenshots are: $shots"; failed=1; }
report=$(appstreamcli validate --no-net "$given" 2>&1) ||
  { echo "FAIL AppStream metainfo with screenshots:"; echo "$report"; failed=1; }
# Every file that states the version states the project's.
grep -q "<release version=\"$version\"" "$scratch/usr/share/metainfo/$app.metainfo.xml" ||
  { echo "FAIL the metainfo's release is not $version"; failed=1; }
grep -q "^\.TH PELVORIK 1 .* \"Tarvendo $version\"" "$scratch/usr/share/man/man1/pelvorik.1" ||
  { echo "FAIL the manual page's version is not $version"; failed=1; }
head -n 1 "$scratch/usr/share/doc/pelvorik/changelog" | grep -qF "pelvorik ($version)" ||
  { echo "FAIL the changelog's version is not $version"; failed=1; }
exit $failed

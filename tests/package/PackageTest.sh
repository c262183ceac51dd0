#!/usr/bin/env bash
# The Debian package of a built tree: made by scripts/package, checked by lintian, unpacked
# into a scratch root whose program then runs. Usage: PackageTest.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source=$1
build=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$("$source/scripts/package" "$build" "$scratch/out")
[ -f "$deb" ] || { echo "FAIL no package was made"; exit 1; }
echo "package: $(basename "$deb")"
failed=0

# Lintian warns when run as root, as CI does; the warning is not about the package.
report=$(lintian --allow-root "$deb" 2>&1 || true)
echo "lintian: ${report:-(nothing to report)}"
if grep -q '^E: ' <<<"$report"; then
  echo "FAIL lintian reports errors"
  failed=1
fi

[ "$(dpkg-deb -f "$deb" Package)" = pelvorik ] || { echo "FAIL package name"; failed=1; }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "FAIL package version"; failed=1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
# Computed from the binary: the engine and the C library are there, with versions.
for library in 'libwebkit2gtk-4.1-0 (>= ' 'libgtkmm-3.0-1v5 (>= ' 'libc6 (>= '; do
  grep -qF "$library" <<<"$depends" || { echo "FAIL Depends lacks $library"; failed=1; }
done
# Beside them, what no library names: the captcha field's narrow face and the CA bundle that
# https needs, each a dependency of its own (not an alternative, not a recommendation).
for package in fonts-liberation ca-certificates; do
  tr ',' '\n' <<<"$depends" | tr -d ' ' | grep -qx "$package" ||
    { echo "FAIL Depends lacks $package"; failed=1; }
done
# No home page yet, so no Homepage field.
fields=$(dpkg-deb -f "$deb")
if grep -qi '^Homepage:' <<<"$fields"; then
  echo "FAIL the package names a home page: $(grep -i '^Homepage:' <<<"$fields")"
  failed=1
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/pelvorik usr/share/man/man1/pelvorik.1.gz usr/share/doc/pelvorik/copyright \
  usr/share/doc/pelvorik/changelog.gz; do
  [ -f "$root/$file" ] || { echo "FAIL the package lacks $file"; failed=1; }
done
# The copyright file is machine-readable (DEP-5) and says MIT, with LICENSE's text.
copyright=$root/usr/share/doc/pelvorik/copyright
if [ -f "$copyright" ]; then
  for line in 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    'SPDX-License-Identifier: MIT' 'Files: *' 'Copyright: 2026 The Tarvendo developers' \
    'License: MIT'; do
    grep -qxF "$line" "$copyright" || { echo "FAIL the copyright file lacks: $line"; failed=1; }
  done
  # The stand-alone paragraph that holds the text: the one that begins with its License line.
  quoted=$(awk 'on { print } prev == "" && $0 == "License: MIT" { on = 1 } { prev = $0 }' \
    "$copyright" | sed 's/^ //; s/^\.$//')
  licence=$(sed '1,/^Copyright /d' "$source/LICENSE" | sed '1{/^$/d}')
  [ "$quoted" = "$licence" ] || { echo "FAIL the copyright file's licence is not LICENSE's"; failed=1; }
fi
# The installed program answers without a display.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pelvorik" --version)
if [ "$answer" != "pelvorik (Tarvendo) $version" ]; then
  echo "FAIL the installed program says: $answer"
  failed=1
else
  echo "ok   $answer"
fi
exit $failed

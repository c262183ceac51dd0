#!/usr/bin/env bash
# The Debian package that scripts/package made from debian/: lintian on its .changes, the
# hardening of its program, its debug symbols, its fields, and its files unpacked into a scratch
# root whose program then runs. Usage: PackageTest.sh SOURCE_DIR MADE_DIR VERSION
set -euo pipefail
source=$1
made=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$made/pelvorik_${version}_$arch.deb
dbgsym=$made/pelvorik-dbgsym_${version}_$arch.deb
changes=$made/pelvorik_${version}_$arch.changes
for file in "$deb" "$dbgsym" "$changes"; do
  [ -f "$file" ] || { echo "FAIL no $(basename "$file") was made"; exit 1; }
done
echo "package: $(basename "$deb")"
failed=0

# Clean at every level but the experimental one: a tag that stays is explained by an override
# in debian/. Lintian warns when run as root, as CI does; the warning is not about the package.
report=$(lintian --allow-root --info --display-info --pedantic "$changes" 2>&1) ||
  { echo "FAIL lintian did not run: $report"; failed=1; }
if [ -n "$report" ]; then
  echo "FAIL lintian reports:"
  echo "$report"
  failed=1
else
  echo "ok   lintian on $(basename "$changes"): nothing to report"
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
# The copyright file is machine-readable (DEP-5), with its standard fields only, and says MIT,
# with LICENSE's text.
copyright=$root/usr/share/doc/pelvorik/copyright
if [ -f "$copyright" ]; then
  cmp -s "$copyright" "$source/debian/copyright" || { echo "FAIL the copyright file is not debian/'s"; failed=1; }
  for line in 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    'Files: *' 'Copyright: 2026 The Tarvendo developers' 'License: MIT'; do
    grep -qxF "$line" "$copyright" || { echo "FAIL the copyright file lacks: $line"; failed=1; }
  done
  fields=$(sed -n 's/^\([A-Za-z-]*\):.*/\1/p' "$copyright" | sort -u)
  for field in $fields; do
    case $field in
      Format | Upstream-Name | Upstream-Contact | Source | Disclaimer | Comment | License | Copyright | Files) ;;
      *) echo "FAIL the copyright file has the field $field, which DEP-5 does not define"; failed=1 ;;
    esac
  done
  # The stand-alone paragraph that holds the text: the one that begins with its License line.
  quoted=$(awk 'on { print } prev == "" && $0 == "License: MIT" { on = 1 } { prev = $0 }' \
    "$copyright" | sed 's/^ //; s/^\.$//')
  licence=$(sed '1,/^Copyright /d' "$source/LICENSE" | sed '1{/^$/d}')
  [ "$quoted" = "$licence" ] || { echo "FAIL the copyright file's licence is not LICENSE's"; failed=1; }
fi
zcat "$root/usr/share/doc/pelvorik/changelog.gz" | cmp -s - "$source/debian/changelog" ||
  { echo "FAIL the changelog is not debian/'s"; failed=1; }

# Built with dpkg-buildflags' hardening. Control-flow protection is left out of the verdict:
# bookworm's C library start files carry no IBT/SHSTK note, so no program linked with them has
# one (debian/rules); its flag is checked in the debug information below, with the others.
hardening=$(hardening-check --nocfprotection "$root/usr/bin/pelvorik" 2>&1) ||
  { echo "FAIL hardening-check:"; failed=1; }
echo "$hardening"
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
  'Read-only relocations' 'Immediate binding'; do
  grep -q "^ $feature: yes" <<<"$hardening" || { echo "FAIL hardening-check: $feature"; failed=1; }
done
# The stripped program's debug information is in the -dbgsym package, under its build id.
id=$(readelf -n "$root/usr/bin/pelvorik" | sed -n 's/^ *Build ID: //p')
dpkg -x "$dbgsym" "$scratch/dbgsym"
debug=$scratch/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
if [ -z "$id" ] || [ ! -f "$debug" ]; then
  echo "FAIL the -dbgsym package lacks the program's debug information (build id ${id:-none})"
  failed=1
else
  [ "$(dpkg-deb -f "$dbgsym" Depends)" = "pelvorik (= $version)" ] ||
    { echo "FAIL the -dbgsym package depends on: $(dpkg-deb -f "$dbgsym" Depends)"; failed=1; }
  # Every unit of the program compiled with the flags dpkg-buildflags and debian/rules give.
  producers=$(readelf --debug-dump=info "$debug" 2>/dev/null | grep 'DW_AT_producer.*GNU C' |
    sed 's/.*: GNU/GNU/' | sort -u)
  echo "compiled as: $(head -n 1 <<<"$producers")"
  for flag in -O2 -g -fstack-protector-strong -fstack-clash-protection -fcf-protection=full; do
    missing=$(grep -vc -- " $flag\( \|$\)" <<<"$producers" || true)
    [ "$missing" -eq 0 ] || { echo "FAIL $missing kinds of unit built without $flag"; failed=1; }
  done
  [ -n "$producers" ] || { echo "FAIL the debug information names no compiler"; failed=1; }
fi
[ -z "$(readelf -S "$root/usr/bin/pelvorik" | grep -F .debug_info)" ] ||
  { echo "FAIL the packaged program is not stripped"; failed=1; }

# The installed program answers without a display.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pelvorik" --version)
if [ "$answer" != "pelvorik (Tarvendo) $version" ]; then
  echo "FAIL the installed program says: $answer"
  failed=1
else
  echo "ok   $answer"
fi
exit $failed

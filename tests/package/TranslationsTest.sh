#!/usr/bin/env bash
# The catalogs: each passes msgfmt's checks, translates every message the sources and the
# manual page mark (and no message they no longer have), and writes Romanian with its comma
# letters. Usage: TranslationsTest.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$source/po/extract" >"$scratch/pelvorik.pot"
failed=0
for catalog in "$source"/po/*.po; do
  language=$(basename "$catalog" .po)
  if ! msgfmt --check --statistics -o /dev/null "$catalog" 2>"$scratch/statistics"; then
    echo "FAIL $language: msgfmt --check"
    cat "$scratch/statistics"
    failed=1
  fi
  grep -Eq 'fuzzy|untranslated' "$scratch/statistics" &&
    { echo "FAIL $language: $(cat "$scratch/statistics")"; failed=1; }
  msgcmp "$catalog" "$scratch/pelvorik.pot" ||
    { echo "FAIL $language lacks messages of the sources (run po/update)"; failed=1; }
  msgmerge --quiet --no-fuzzy-matching -o "$scratch/merged.po" "$catalog" "$scratch/pelvorik.pot"
  stale=$(msgattrib --only-obsolete --no-wrap "$scratch/merged.po" | grep -c '^#~ msgid' || true)
  [ "$stale" -eq 0 ] || { echo "FAIL $language holds $stale messages the sources no longer have"; failed=1; }
  echo "$language: $(cat "$scratch/statistics")"
done
# Romanian writes ș and ț with a comma below; the cedilla forms are another language's.
if grep -n '[şţŞŢ]' "$source/po/ro.po"; then
  echo "FAIL ro.po writes ş or ţ with a cedilla"
  failed=1
fi
grep -q '[ăâîșțĂÂÎȘȚ]' "$source/po/ro.po" || { echo "FAIL ro.po has no diacritics"; failed=1; }
exit $failed

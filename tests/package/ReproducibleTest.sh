#!/usr/bin/env bash
# Two builds of one commit are the same bytes, the program and its debug symbols alike, even
# from another build directory and a second later: every date in the package is the last
# commit's, its files are in one order and owned by root, and its compressed documents hold no
# time. Usage: ReproducibleTest.sh SOURCE_DIR MADE_DIR
set -euo pipefail
source=$1
made=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset SOURCE_DATE_EPOCH

first=$(ls "$made"/pelvorik_*.deb)
second=$("$source/scripts/package" "$scratch/another-tree" "$scratch/second")
failed=0
for package in "$(basename "$first")" "$(basename "$first" | sed 's/^pelvorik_/pelvorik-dbgsym_/')"; do
  if cmp "$made/$package" "$scratch/second/$package"; then
    echo "ok   two builds of $package are byte-identical: $(sha256sum <"$made/$package" | cut -c1-16)"
  else
    echo "FAIL two builds of $package from one commit differ"
    failed=1
  fi
done
[ "$second" = "$scratch/second/$(basename "$first")" ] || { echo "FAIL the second build printed $second"; failed=1; }

epoch=$(git -C "$source" log -1 --format=%ct)
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
listing=$(TZ=UTC dpkg-deb -c "$first")
others=$(awk -v stamp="$stamp" '$2 != "root/root" || $4 " " $5 != stamp' <<<"$listing")
if [ -n "$others" ]; then
  echo "FAIL entries not owned by root/root or not dated $stamp (the last commit):"
  echo "$others"
  failed=1
else
  echo "ok   every entry root/root, dated $stamp"
fi
members=$(TZ=UTC ar tv "$first" | awk '{ print $2 }' | sort -u)
[ "$members" = 0/0 ] || { echo "FAIL ar members owned by $members"; failed=1; }
paths=$(awk '{ print $6 }' <<<"$listing")
[ "$paths" = "$(LC_ALL=C sort <<<"$paths")" ] || { echo "FAIL the files are not in sorted order"; failed=1; }

# gzip -n: no name and a zero time in each compressed document's header.
dpkg -x "$first" "$scratch/root"
pages=$(cd "$scratch/root" && find . -name '*.gz' -printf '%P\n')
grep -qx usr/share/man/man1/pelvorik.1.gz <<<"$pages" || { echo "FAIL no compressed manual page"; failed=1; }
for page in $pages; do
  header=$(od -An -tx1 -N8 "$scratch/root/$page" | tr -d ' ')
  # ID1 ID2 CM FLG MTIME(4): FLG without FNAME (0x08), MTIME zero.
  if [ "${header:6:2}" != 00 ] || [ "${header:8:8}" != 00000000 ]; then
    echo "FAIL $page carries a name or a time: $header"
    failed=1
  fi
done
exit $failed

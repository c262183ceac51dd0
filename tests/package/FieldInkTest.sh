#!/usr/bin/env bash
# scripts/field-ink, the clean-root check's judge of the captcha field, on fields drawn here in
# the field's own face: a code that fits is whole, scrolled or not; a wider one, which the field
# shows cut at one end or the other, is not; an empty field shows nothing.
# Usage: FieldInkTest.sh SOURCE_DIR
set -euo pipefail
judge=$1/scripts/field-ink
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
face=$(fc-match --format '%{file}' 'Liberation Sans Narrow')
# The field: 43x24, a 1-pixel frame, its text clipped to the 39x20 inside the frame and padding,
# in a size that gives "AB12C" the 36 columns of ink it has on screen.
convert -size 43x24 'xc:rgb(229,229,229)' -fill none -stroke 'rgb(205,199,194)' \
  -draw 'roundrectangle 0,0 42,23 3,3' -depth 8 "$scratch/empty.png"
convert "$scratch/empty.png" -depth 8 "rgb:$scratch/empty.rgb"
# typed NAME CODE X: the field with CODE drawn from column X of the field (X < 2: scrolled left).
typed() {
  convert "$scratch/empty.png" \( -size 39x20 'xc:rgb(229,229,229)' -font "$face" -pointsize 14 \
    -fill black -annotate "+$(($3 - 2))+14" "$2" \) -geometry +2+2 -composite -depth 8 "rgb:$scratch/$1.rgb"
}
width() { convert -font "$face" -pointsize 14 "label:$1" -trim -format '%w' info:; }

failed=0
case_() {
  local what=$1 expected=$2 end=$3 start=$4 said status=0
  said=$("$judge" "$scratch/empty.rgb" "$scratch/$end.rgb" "$scratch/$start.rgb") || status=$?
  if { [ "$expected" = whole ] && [ "$status" -eq 0 ]; } || { [ "$expected" = cut ] && [ "$status" -eq 1 ]; }; then
    echo "ok   $what: $said"
  else
    echo "FAIL $what: judged $([ "$status" -eq 0 ] && echo whole || echo cut) ($said), expected $expected"
    failed=1
  fi
}
cp "$scratch/empty.rgb" "$scratch/nothing.rgb"
typed five AB12C 2
typed five-scrolled AB12C 3
long=ABZWH7Q
wide=$(width "$long")
[ "$wide" -gt 39 ] || { echo "FAIL $long is only $wide px wide: no longer than the field"; exit 1; }
typed long-start "$long" 2
typed long-end "$long" $((2 + 39 - wide))
echo "$long: $wide px of ink, the inside of the frame: 39 px"

case_ "five characters, not scrolled" whole five five
case_ "five characters, scrolled by a pixel" whole five five-scrolled
case_ "$long, the start cut off at the end" cut long-end long-start
case_ "nothing typed" cut nothing nothing
exit $failed

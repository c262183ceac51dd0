#!/usr/bin/env bash
# The Romanian manual page is Romanian throughout: no text line, heading or header field of the
# English page is left as it was, outside the examples; its name line is still one that whatis
# reads. Usage: ManualTranslatedTest.sh ENGLISH_PAGE ROMANIAN_PAGE
set -euo pipefail
english=$1
romanian=$2
python3 - "$english" "$romanian" <<'PY'
import re, shlex, sys
def read(path):
    text, headings, title, literal = [], [], None, False
    for line in open(path, encoding="utf-8").read().split("\n"):
        if literal:
            literal = not re.match(r"^\.(EE|fi)\b", line)
        elif re.match(r"^\.(EX|nf)\b", line):
            literal = True
        elif line.startswith(".TH"):
            title = shlex.split(line)[5]
        elif re.match(r"^\.S[HS] ", line):
            headings.append(line.split(None, 1)[1].strip('"'))
        elif line and line[0] not in ".'":
            text.append(line)
    return text, headings, title
en_text, en_headings, en_title = read(sys.argv[1])
ro_text, ro_headings, ro_title = read(sys.argv[2])
failed = False
def fail(what):
    global failed
    print("FAIL " + what)
    failed = True
left = [line for line in en_text if line in ro_text]
for line in left:
    fail("English text left in the Romanian page: " + line)
if len(ro_headings) != len(en_headings):
    fail("the pages have %d and %d headings" % (len(en_headings), len(ro_headings)))
for en, ro in zip(en_headings, ro_headings):
    if en == ro:
        fail("heading left in English: " + en)
if ro_title == en_title:
    fail("the header's manual name left in English: " + en_title)
print("headings: " + " | ".join(ro_headings))
print("header: " + ro_title)
print("%d English text lines, none left" % len(en_text) if not left else "")
sys.exit(1 if failed else 0)
PY
whatis=$(lexgrog "$romanian") || { echo "FAIL lexgrog reads no name line: $whatis"; exit 1; }
echo "whatis: $whatis"

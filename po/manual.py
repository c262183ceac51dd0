#!/usr/bin/env python3
"""The manual page's description in the catalog's languages.

Each paragraph of the DESCRIPTION section (its text lines up to the next .PP or section, joined
with spaces) is one message of the catalog.

  manual.py pot PAGE             prints the paragraphs as catalog template entries
  manual.py translate PAGE MO OUT   writes PAGE with the paragraphs that MO translates
"""
import gettext
import sys


def paragraphs(lines):
    """(first, end, text) of each run of text lines in DESCRIPTION, as indexes into `lines`."""
    found, inside, start = [], False, None
    for index, line in enumerate(lines + [".SH"]):
        if line[:1] in (".", "'", ""):
            if start is not None:
                found.append((start, index, " ".join(lines[start:index])))
                start = None
            if line.startswith(".SH"):
                inside = line.split(None, 1)[1:] == ["DESCRIPTION"]
        elif inside and start is None:
            start = index
    return found


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def pot(page):
    lines = open(page, encoding="utf-8").read().split("\n")
    for first, _, text in paragraphs(lines):
        print("#: %s:%d" % (page.split("/")[-1], first + 1))
        print("#, no-c-format")
        print("msgid " + quoted(text))
        print('msgstr ""\n')


def translate(page, mo, out):
    lines = open(page, encoding="utf-8").read().split("\n")
    with open(mo, "rb") as catalog:
        translations = gettext.GNUTranslations(catalog)
    for first, last, text in reversed(paragraphs(lines)):
        shown = translations.gettext(text)
        # A line of the translation must not read as a request to the formatter.
        if shown[:1] in (".", "'"):
            shown = "\\&" + shown
        lines[first:last] = [shown]
    # English hyphenation would break the translation's words wrongly.
    heading = next(i for i, line in enumerate(lines) if line.startswith(".TH"))
    lines.insert(heading + 1, ".nh")
    # man-db reads a page in another language as the first line says it is written.
    lines.insert(0, "'\\\" -*- coding: UTF-8 -*-")
    with open(out, "w", encoding="utf-8") as written:
        written.write("\n".join(lines))


if sys.argv[1:2] == ["pot"] and len(sys.argv) == 3:
    pot(sys.argv[2])
elif sys.argv[1:2] == ["translate"] and len(sys.argv) == 5:
    translate(*sys.argv[2:])
else:
    sys.exit(__doc__)

#!/usr/bin/env python3
"""The manual page in the catalog's languages.

Every text of the page is a message of the catalog: the headings, the last field of .TH (the
manual's name), and each paragraph: a run of text lines and font requests (.B, .IR, ...), up to
the next other request. In a message the text lines of a run are joined with spaces, and each
font request keeps a line of its own. Examples (.EX to .EE, .nf to .fi) stay as they are, and so
does a paragraph of bold and italic names alone (an option, a variable, a file).

  manual.py pot PAGE                prints the messages as catalog template entries
  manual.py translate PAGE MO OUT   writes PAGE with the messages that MO translates
"""
import gettext
import re
import shlex
import sys

FONT = re.compile(r"^\.(B|I|BR|BI|IB|IR|RB|RI|SM|SB)(\s|$)")
# Font requests whose words are the reader's own language: a placeholder in italics, or roman
# text between bold names.
WORDED = re.compile(r"^\.(BI|IB|IR|RI)(\s|$)")


def messages(lines):
    """(first, end, text, kind) of each message, as indexes into `lines`; kind is "heading",
    "title" (the .TH field) or "text"."""
    found = []
    start = None
    literal = False
    tag_next = False

    def close(index):
        nonlocal start
        if start is not None:
            run = lines[start:index]
            if any(not FONT.match(line) or WORDED.match(line) for line in run):
                parts = []
                for line in run:
                    if FONT.match(line) or not parts or FONT.match(parts[-1]):
                        parts.append(line)
                    else:
                        parts[-1] += " " + line
                found.append((start, index, "\n".join(parts), "text"))
            start = None

    for index, line in enumerate(lines):
        request = line[:1] in (".", "'")
        if literal:
            literal = not re.match(r"^\.(EE|fi)\b", line)
            continue
        if request and not FONT.match(line):
            close(index)
            name = line.split(None, 1)
            if line.startswith(".TH"):
                fields = shlex.split(line)
                if len(fields) >= 6:
                    found.append((index, index + 1, fields[5], "title"))
            elif name[0] in (".SH", ".SS") and len(name) == 2:
                found.append((index, index + 1, name[1].strip('"'), "heading"))
            literal = bool(re.match(r"^\.(EX|nf)\b", line))
            tag_next = name[:1] == [".TP"]
            continue
        if line == "":
            close(index)
            continue
        if start is None:
            start = index
        if tag_next:
            # The tag of .TP is a paragraph of its own.
            tag_next = False
            close(index + 1)
    close(len(lines))
    return found


def quoted(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    if "\n" not in text:
        return '"' + escaped + '"'
    return '""\n' + "\n".join('"' + part + '\\n"' for part in escaped.split("\n")[:-1]) + \
        '\n"' + escaped.split("\n")[-1] + '"'


def pot(page):
    lines = open(page, encoding="utf-8").read().split("\n")
    for first, _, text, kind in messages(lines):
        if kind == "heading":
            print("#. TRANSLATORS: a heading of the manual page")
        elif kind == "title":
            print("#. TRANSLATORS: the manual's name, in the page's header")
        print("#: %s:%d" % (page.split("/")[-1], first + 1))
        print("#, no-c-format")
        print("msgid " + quoted(text))
        print('msgstr ""\n')


def translate(page, mo, out):
    lines = open(page, encoding="utf-8").read().split("\n")
    with open(mo, "rb") as catalog:
        translations = gettext.GNUTranslations(catalog)
    for first, last, text, kind in reversed(messages(lines)):
        shown = translations.gettext(text)
        if kind == "heading":
            lines[first] = '%s "%s"' % (lines[first].split(None, 1)[0], shown)
        elif kind == "title":
            fields = shlex.split(lines[first])
            fields[5] = shown
            lines[first] = fields[0] + " " + " ".join('"%s"' % f if " " in f or not f else f
                                                      for f in fields[1:])
        else:
            written = []
            for line in shown.split("\n"):
                # A line of the translation is a font request only where it is one, never a
                # request to the formatter by accident.
                if line[:1] in (".", "'") and not FONT.match(line):
                    line = "\\&" + line
                written.append(line)
            lines[first:last] = written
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

#!/usr/bin/env python3
"""The lookup page's facts are spelt in src/LookupPage.h alone: no other file of src/ or
platform/ writes its path, query, captcha file name, form or field names as a literal, nor the
numbers of its captcha offsets, band and result region. The window's own layout may use the same
numbers for its controls (a lamp at x 488), so lines that place a control are not read for
numbers. With --self-test, shows that each fact spelt in a second file is found.
Usage: LookupPageOnce.py SOURCE_DIR [--self-test]"""
import pathlib
import re
import sys

# Literals that name the page: the whole text of a literal, or a part of one.
WHOLE = {"cod", "captcha"}
PARTS = ["agenticod", "pagina=domenii", "kaptcha.jpg", "codfiscalForm"]
# Numbers of the page's geometry that nothing else of the program needs.
NUMBERS = {"231", "230", "227", "488", "555"}
ONE_PLACE = pathlib.PurePosixPath("src/LookupPage.h")


def split(text):
    """The text's literals and its code outside literals and comments."""
    literals, code = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c == "R" and text.startswith('R"', i) and re.match(r'R"([^(\s]*)\(', text[i:]):
            delimiter = re.match(r'R"([^(\s]*)\(', text[i:]).group(1)
            start = text.index("(", i) + 1
            end = text.find(")" + delimiter + '"', start)
            end = n if end < 0 else end
            literals.append(text[start:end])
            i = end + len(delimiter) + 2
        elif c in "\"'`":
            j = i + 1
            while j < n and text[j] != c and (text[j] != "\n" or c == "`"):
                j += 2 if text[j] == "\\" else 1
            literals.append(text[i + 1:j])
            code.append(" ")
            i = j + 1
        else:
            code.append(c)
            i += 1
    return literals, "".join(code)


def spelt(text):
    """What of the page's facts `text` spells."""
    found = []
    literals, code = split(text)
    for literal in literals:
        if literal in WHOLE:
            found.append(f'the literal "{literal}"')
        found += [f'"{part}" in a literal' for part in PARTS if part in literal]
    for line in code.splitlines():
        if "Place(" in line:
            continue
        found += [f"the number {number}" for number in re.findall(r"\b\d+\b", line)
                  if number in NUMBERS]
    return found


def main():
    source = pathlib.Path(sys.argv[1])
    if "--self-test" in sys.argv:
        failed = False
        for sample in ['form->item(u"captcha")', "WriteFieldValue(1, \"cod\", cif);",
                       "namedItem.call(fields, 'captcha')", 'path = "/agenticod.html?x";',
                       "CaptchaCropLeft = 227;", "CropRect{220, 200, 555, 700}",
                       "url + '/kaptcha.jpg'", 'Form("codfiscalForm")', "kBandTop = 488;"]:
            if not spelt(sample):
                print(f"FAIL not found in: {sample}")
                failed = True
        for sample in ['// the field "captcha"', 'panel.Place(Shape1, {488, 37, 17, 17});',
                       '"Field : \\"cod\\", value:"', "x = 2310;"]:
            if spelt(sample):
                print(f"FAIL found in: {sample}: {spelt(sample)}")
                failed = True
        return 1 if failed else 0
    failed = False
    files = 0
    for path in sorted(source.glob("src/**/*")) + sorted(source.glob("platform/**/*")):
        if path.suffix not in {".cpp", ".h", ".js", ".in"} or not path.is_file():
            continue
        relative = pathlib.PurePosixPath(path.relative_to(source).as_posix())
        if relative == ONE_PLACE:
            continue
        files += 1
        for what in spelt(path.read_text(encoding="utf-8")):
            print(f"FAIL {relative} spells {what}, which only {ONE_PLACE} may hold")
            failed = True
    if not spelt((source / ONE_PLACE).read_text(encoding="utf-8")):
        print(f"FAIL {ONE_PLACE} spells none of the facts the check looks for")
        failed = True
    print(f"checked {files} files")
    return 1 if failed else 0


sys.exit(main())

#!/usr/bin/env python3
"""Every link between the README and the guides in docs/ leads somewhere: the file exists and,
where a link names a section, the file has a heading of that name (as GitHub makes its anchors).
Usage: DocsLinksTest.py SOURCE_DIR"""
import pathlib
import re
import sys

source = pathlib.Path(sys.argv[1])
pages = [source / "README.md"] + sorted((source / "docs").glob("*.md"))


def anchors(page):
    found = set()
    for heading in re.findall(r"^#+ (.+)$", page.read_text(encoding="utf-8"), re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
        found.add(slug)
    return found


failed = False
checked = 0
for page in pages:
    text = page.read_text(encoding="utf-8")
    # Code blocks hold no links, and their brackets are not one.
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        goal = (page.parent / path).resolve() if path else page
        checked += 1
        if not goal.is_file():
            print(f"FAIL {page.relative_to(source)}: {target} leads to no file")
            failed = True
        elif anchor and goal.suffix == ".md" and anchor not in anchors(goal):
            print(f"FAIL {page.relative_to(source)}: {target} names no heading of {goal.name}")
            failed = True
if checked == 0:
    print("FAIL no link found")
    failed = True
print(f"checked {checked} links in {len(pages)} pages")
sys.exit(1 if failed else 0)

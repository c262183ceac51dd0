#!/usr/bin/env python3
"""Every link between the README and the guides in docs/ leads somewhere: the file exists and,
where a link names a section, the file has a heading of that name (as GitHub makes its anchors);
and the README's map of the folders names each folder of the tree and of platform/.
Usage: DocsLinksTest.py SOURCE_DIR"""
import pathlib
import re
import subprocess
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
# The README's map of the folders names every folder of the tree, and each of platform/.
readme = (source / "README.md").read_text(encoding="utf-8")
start = readme.find("## Folders")
block = readme[start:readme.find("```", readme.find("```", start) + 3)] if start >= 0 else ""
mapped = set(re.findall(r"^ *([\w.-]+)/", block, re.M))
# The tree's folders as git holds them (build trees are no part of it); a tree without its
# history is read as it lies.
try:
    files = subprocess.run(["git", "-C", str(source), "ls-files"], capture_output=True,
                           text=True, check=True).stdout.split("\n")
except (OSError, subprocess.CalledProcessError):
    files = [str(p.relative_to(source)) for p in source.rglob("*") if p.is_file()]
folders = set()
for name in files:
    parts = name.split("/")
    if len(parts) > 1:
        folders.add(parts[0])
    if len(parts) > 2 and parts[0] == "platform":
        folders.add("platform/" + parts[1])
for folder in sorted(folders):
    if folder.split("/")[-1] not in mapped:
        print(f"FAIL the README's map of the folders leaves out {folder}/")
        failed = True
if checked == 0:
    print("FAIL no link found")
    failed = True
print(f"checked {checked} links in {len(pages)} pages")
sys.exit(1 if failed else 0)

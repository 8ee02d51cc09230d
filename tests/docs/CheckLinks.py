#!/usr/bin/env python3
"""Checks the relative links of Markdown files: each [text](target) and ![alt](target) outside
code must name a file or folder that exists, and a #anchor must name a heading of the page it
points into (as the repository's web view makes anchors of headings). Links with a scheme
(https:, mailto:) are left alone. Prints each broken link as FILE:LINE: message and exits with
status 1 when there is one. A folder given instead of a file stands for its README.md,
CONTRIBUTING.md and the pages under docs/, so that a new page is checked without a change here."""
import glob
import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
CODE_SPAN = re.compile(r"(`+).*?\1")


def prose_lines(text, blank_code_spans=True):
    """The lines outside fenced and indented code, numbered from 1; code spans blanked unless
    asked not to (a heading's anchor keeps their text)."""
    fenced = False
    previous_blank = True
    indented = False
    for number, line in enumerate(text.split("\n"), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        blank = not line.strip()
        # An indented block starts after a blank line and not inside a list item's text.
        if line.startswith("    ") and (previous_blank or indented) and not blank:
            indented = True
        elif not blank:
            indented = False
        previous_blank = blank
        if fenced or indented:
            continue
        yield number, CODE_SPAN.sub("", line) if blank_code_spans else line


def slug(heading):
    text = re.sub(r"[`*_]|!?\[([^\]]*)\]\([^)]*\)", r"\1", heading).strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        found = set()
        counts = {}
        with open(path, encoding="utf-8") as f:
            for _, line in prose_lines(f.read(), blank_code_spans=False):
                m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
                if not m:
                    continue
                base = slug(m.group(1))
                n = counts.get(base, 0)
                counts[base] = n + 1
                found.add(base if n == 0 else f"{base}-{n}")
        cache[path] = found
    return cache[path]


def check(path):
    problems = []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    folder = os.path.dirname(path)
    for number, line in prose_lines(text):
        for m in LINK.finditer(line):
            target = m.group(1)
            if not target or re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target):
                continue
            file_part, _, anchor = target.partition("#")
            resolved = os.path.normpath(os.path.join(folder, file_part)) if file_part else path
            where = f"{path}:{number}"
            if not os.path.exists(resolved):
                problems.append(f"{where}: {target}: no such file")
            elif anchor and resolved.endswith(".md") and anchor not in anchors(resolved):
                problems.append(f"{where}: {target}: no heading #{anchor}")
    return problems


def pages(arguments):
    for argument in arguments:
        if os.path.isdir(argument):
            for name in ("README.md", "CONTRIBUTING.md"):
                if os.path.exists(os.path.join(argument, name)):
                    yield os.path.join(argument, name)
            yield from sorted(glob.glob(os.path.join(argument, "docs", "**", "*.md"), recursive=True))
        else:
            yield argument


def main(arguments):
    paths = list(pages(arguments))
    problems = [p for path in paths for p in check(path)]
    for p in problems:
        print(p)
    print(f"{len(paths)} files, {len(problems)} broken links")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

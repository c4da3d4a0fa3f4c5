#!/usr/bin/env python3
"""Fails when a source file reaches above its floor.

Usage: check_includes.py SRC_DIR [QT_WIDGETS_INCLUDE_DIR ...]

The floors, lowest first: platform <- program <- nfl <- league <- scoring <-
season <- draft <- reports <- app, batch. A folder includes only its own
floor and the floors below it; app and batch stand side by side and never
include each other; updater stands on platform and program alone, and only
app and batch include it. Screens (a ui/ folder) are included only from their
own subsystem's ui/ and from app/, which registers them all; platform/ui and
program/ui are the base every screen stands on. Qt Widgets and Qt Print
Support headers belong in ui/ folders and in a program's main.cpp.
"""
import os
import re
import sys

FLOORS = ["platform", "program", "nfl", "league", "scoring", "season", "draft", "reports"]
RANK = {name: i for i, name in enumerate(FLOORS)}
TOP = {"app", "batch"}
UPDATER = "updater"
SCREEN_BASE = {"platform", "program"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def floor_allows(own, target):
    if target == own:
        return True
    if own == UPDATER:
        return target in ("platform", "program")
    if target == UPDATER:
        return own in TOP
    if own in TOP:
        return target in RANK
    if own in RANK and target in RANK:
        return RANK[target] < RANK[own]
    return False


def is_widgets_header(name, widget_dirs):
    first = name.split("/")[0]
    if first in ("QtWidgets", "QtPrintSupport"):
        return True
    if "/" in name or not name.startswith("Q"):
        return False
    return any(os.path.isfile(os.path.join(d, name)) for d in widget_dirs)


def problems_in(path, rel, widget_dirs):
    parts = rel.split("/")
    own = parts[0]
    in_ui = "ui" in parts[1:-1]
    is_main = parts[-1] == "main.cpp"
    found = []
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            closing = '"' if quote == '"' else ">"
            where = f"src/{rel}:{number}: {quote}{name}{closing}"
            if quote == "<":
                if not in_ui and not is_main and is_widgets_header(name, widget_dirs):
                    found.append(f"{where}: Qt Widgets outside a ui/ folder")
                continue
            target_parts = name.split("/")
            target = target_parts[0]
            if target not in RANK and target not in TOP and target != UPDATER:
                continue
            if not floor_allows(own, target):
                found.append(f"{where}: {own}/ may not include {target}/ (a higher or side floor)")
                continue
            if "ui" in target_parts[1:-1]:
                # A program's main.cpp opens its own subsystem's windows.
                allowed = (own == "app" or (in_ui and (target == own or target in SCREEN_BASE))
                           or (is_main and target == own))
                if not allowed:
                    found.append(f"{where}: {target}/ui/ is not this file's to include")
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    src = argv[1]
    # Only the Widgets and Print Support module folders: the include lists
    # handed over may also name Qt's root and the modules they stand on.
    widget_dirs = sorted({d for d in argv[2:]
                          if os.path.basename(os.path.normpath(d)) in ("QtWidgets", "QtPrintSupport")})
    if not widget_dirs:
        print("no QtWidgets include folder given: cannot tell Widgets headers apart")
        return 2
    problems = []
    files = 0
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if "/" not in rel:
                continue
            files += 1
            problems += problems_in(path, rel, widget_dirs)
    for problem in sorted(problems):
        print(problem)
    print(f"{files} files read, {len(problems)} includes out of place")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

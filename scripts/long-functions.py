#!/usr/bin/env python3
"""Lists the functions (and lambdas at file or class scope) longer than a limit.

usage: long-functions.py [--max N] [--allow FILE]... DIR...

Exits 1 when a function outside the allowed files has more than N lines (120 by default),
from the line of its opening brace to the line of its closing one. A brace counter, not a
parser: comments, strings and character literals are skipped, and a brace opens a function
body when it follows `)` (with its qualifiers) or ends a constructor's initialiser list.
"""
import argparse
import os
import re
import sys

SOURCE = (".cpp", ".h", ".hpp", ".cc")
QUALIFIERS = re.compile(r"\)\s*(?:(?:const|override|final|noexcept|mutable|&&|&)\s*)*(?:->[^;{}()]*)?$")
SCOPE = re.compile(r"\b(?:class|struct|union|enum|namespace|extern)\b")
INIT_LIST = re.compile(r"\)\s*(?:noexcept\s*)?:(?!:)")


def strip(text):
    """The text with comments, strings and character literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            delim = ")" + text[i + 2 : k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator: 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(text):
    """(first line, last line) of each outermost function body."""
    text = strip(text)
    stack = []  # kinds of open braces: "fn", "scope", "init"
    statement = []  # text since the last statement boundary outside functions
    line = 1
    start = 0
    inside = 0  # open braces within the current function
    found = []
    for c in text:
        if c == "\n":
            line += 1
        if inside:
            if c == "{":
                inside += 1
            elif c == "}":
                inside -= 1
                if inside == 0:
                    found.append((start, line))
                    stack.pop()
                    statement = []
            continue
        if c == "{":
            before = "".join(statement).rstrip()
            if QUALIFIERS.search(before) or (before.endswith(("}", ")")) and INIT_LIST.search(before)):
                stack.append("fn")
                inside = 1
                start = line
            elif SCOPE.search(before) or not before or before.endswith(";"):
                stack.append("scope")
                statement = []
            else:
                stack.append("init")
                statement.append(c)
            continue
        if c == "}":
            kind = stack.pop() if stack else "scope"
            if kind == "init":
                statement.append(c)
            else:
                statement = []
            continue
        if c == ";":
            statement = []
            continue
        if c == "#" and (not statement or "".join(statement).endswith("\n")):
            statement = []
        statement.append(c)
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--max", type=int, default=120)
    ap.add_argument("--allow", action="append", default=[], help="a file whose long functions are known")
    ap.add_argument("dirs", nargs="+")
    args = ap.parse_args()
    allowed = {os.path.normpath(a) for a in args.allow}
    failed = False
    for d in args.dirs:
        for root, _, files in os.walk(d):
            for name in sorted(files):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.normpath(os.path.join(root, name))
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for first, last in functions(text):
                    lines = last - first + 1
                    if lines <= args.max:
                        continue
                    known = path in allowed
                    failed |= not known
                    note = " (allowed for now)" if known else ""
                    print(f"{path}:{first}: a function of {lines} lines (at most {args.max}){note}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

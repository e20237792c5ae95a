#!/usr/bin/env python3
"""Counts the registered classes whose instance data is all private.

A registered class is one whose body starts with GX_CLASS (in a header or a
source file). Its data are the non-static data members declared in its own
body (nested types, functions, statics, constants and friends are not data).
A class keeps its data private when none of it is in a public section
(protected data, for subclasses, counts as kept; the total says how many
classes have some). Classes without data are listed apart.

Usage: count_private_data.py [--root DIR] [--list] FOLDER...
e.g.   count_private_data.py game        (the game)
       count_private_data.py --list game mods widgets
"""
import argparse
import os
import re
import sys

CLASS_HEAD = re.compile(r"\b(class|struct)\s+(\w+)[^;{()]*\{")
ACCESS = re.compile(r"^(public|private|protected)\s*:(?!:)")
NOT_DATA = ("using ", "typedef ", "friend ", "static_assert", "enum ", "class ", "struct ", "union ", "template",
            "GX_", "static ", "inline static ", "constexpr ", "~", "operator")


def strip_comments_and_literals(text):
    """The text with comments removed and string and character literals emptied."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            out.append('""')
            i = n if end < 0 else end + len(m.group(1)) + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def strip_angles(s):
    """Drops template argument lists (nested), so that their commas and parens
    do not count."""
    out, depth = [], 0
    for c in s:
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def is_data(statement):
    s = " ".join(statement.split())
    if not s or s.startswith(NOT_DATA) or s.startswith("explicit ") or s.startswith("virtual "):
        return False
    head = s
    for stop in ("=", "{"):
        k = head.find(stop)
        if k >= 0:
            head = head[:k]
    head = strip_angles(head)
    if "(" in head:  # a function (a data member of function-pointer type is written with std::function here)
        return False
    return bool(re.search(r"\w\s*(\[[^\]]*\])*\s*$", head.strip()))


def class_members(body):
    """(access, statement) for each declaration at the top level of a class body
    that follows GX_CLASS."""
    access = "private"
    depth, paren = 0, 0
    current = []
    members = []
    i = 0
    while i < len(body):
        c = body[i]
        if depth == 0 and paren == 0:
            rest = body[i:]
            m = ACCESS.match(rest)
            if m and not "".join(current).strip():
                access = m.group(1)
                i += m.end()
                continue
            m = re.match(r"GX_CLASS\s*\([^)]*\)", rest)
            if m and not "".join(current).strip():
                access = "private"
                i += m.end()
                continue
        if c == "(":
            paren += 1
        elif c == ")":
            paren -= 1
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0 and paren == 0:
                j = i + 1
                while j < len(body) and body[j] in " \t\n":
                    j += 1
                if j >= len(body) or body[j] != ";":
                    current = []  # a function body: no data
                    i += 1
                    continue
        if c == ";" and depth == 0 and paren == 0:
            members.append((access, "".join(current)))
            current = []
        else:
            current.append(c)
        i += 1
    return members


def find_classes(text):
    """(name, body) of each class in text whose body starts with GX_CLASS."""
    found = []
    for m in CLASS_HEAD.finditer(text):
        start = m.end()
        if not re.match(r"\s*GX_CLASS\s*\(", text[start:]):
            continue
        depth, i = 1, start
        while i < len(text) and depth:
            if text[i] == "{":
                depth += 1
            elif text[i] == "}":
                depth -= 1
            i += 1
        found.append((m.group(2), text[start:i - 1]))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--list", action="store_true", help="name every class and its public data")
    ap.add_argument("folders", nargs="+")
    a = ap.parse_args()

    private, public, empty = [], [], []
    for folder in a.folders:
        for base, subdirs, files in os.walk(os.path.join(a.root, folder)):
            subdirs.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, a.root)
                with open(path, errors="replace") as f:
                    text = strip_comments_and_literals(f.read())
                for cls, body in find_classes(text):
                    data = [(acc, " ".join(s.split())) for acc, s in class_members(body) if is_data(s)]
                    shown = [s for acc, s in data if acc == "public"]
                    entry = (rel, cls, shown, len(data), any(acc == "protected" for acc, _ in data))
                    if not data:
                        empty.append(entry)
                    elif shown:
                        public.append(entry)
                    else:
                        private.append(entry)
    with_data = len(private) + len(public)
    if a.list:
        for rel, cls, shown, count, _ in public:
            print(f"public  {rel}: {cls} ({len(shown)} of {count} public): " + "; ".join(shown))
        for rel, cls, _, count, protected in private:
            print(f"private {rel}: {cls} ({count}{', some protected' if protected else ''})")
        for rel, cls, _, _, _ in empty:
            print(f"no data {rel}: {cls}")
    share = 100.0 * len(private) / with_data if with_data else 100.0
    protected = sum(1 for entry in private if entry[4])
    print(f"{len(private)} of {with_data} registered classes with data keep it all private ({share:.0f} %; "
          f"{protected} of them with protected data); {len(empty)} more have no instance data")
    return 0


if __name__ == "__main__":
    sys.exit(main())

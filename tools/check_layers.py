#!/usr/bin/env python3
"""Checks the module layering that the build declares.

Every source folder with a CMakeLists.txt is one library (cmake/GxModule.cmake);
the configure step writes each library's folders and the libraries it links
into a table. This check fails when
  - a file includes a header of a library that its own library does not link,
    directly or through the libraries it links (an include from a higher
    layer, or from a library beside it);
  - the links form a cycle;
  - code outside platform/ includes a system library's header (only the
    platform layer touches them; the graphics cache's atlas readers may use
    the XML and JSON parsers).

Usage: check_layers.py --root DIR --modules TABLE [--plant FILE:HEADER] [--plant-system FILE:HEADER]
TABLE lines: <target>|<dir>,<dir>...|<dep>,<dep>...  (dirs relative to root).
--plant pretends FILE also includes "HEADER", --plant-system <HEADER> (the
check's own tests).
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# System headers only the platform layer includes, by leading path.
SYSTEM = ("SDL", "epoxy/", "AL/", "vorbis/", "ogg/", "ft2build.h", "freetype/", "cairo", "stb_", "stb/",
          "nlohmann/", "pugixml", "lua", "luajit", "lauxlib", "pcre2", "curl/", "libav", "libsw", "fontconfig/",
          "GL/")
# Libraries outside platform/ that may use some system headers, and which.
SYSTEM_EXCEPTIONS = {"gx_engine_graphics": ("nlohmann/", "pugixml"), "gx_engine_input": ("nlohmann/",)}


def read_modules(path):
    modules = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            target, dirs, deps = line.split("|")
            modules[target] = ([d for d in dirs.split(",") if d], [d for d in deps.split(",") if d])
    return modules


def find_cycle(deps):
    state = {}
    stack = []

    def visit(m):
        state[m] = 1
        stack.append(m)
        for d in deps.get(m, ()):
            if state.get(d) == 1:
                return stack[stack.index(d):] + [d]
            if d not in state:
                found = visit(d)
                if found:
                    return found
        stack.pop()
        state[m] = 2
        return None

    for m in sorted(deps):
        if m not in state:
            found = visit(m)
            if found:
                return found
    return None


def closure(deps):
    reach = {}

    def walk(m):
        if m in reach:
            return reach[m]
        reach[m] = set()
        for d in deps.get(m, ()):
            reach[m] |= {d} | walk(d)
        return reach[m]

    for m in deps:
        walk(m)
    return reach


def owner_of(path, dir_owner):
    """The library whose folder is the longest prefix of path."""
    best = None
    for d, target in dir_owner.items():
        if path == d or path.startswith(d + "/"):
            if best is None or len(d) > len(best[0]):
                best = (d, target)
    return best[1] if best else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--modules", required=True)
    ap.add_argument("--plant", action="append", default=[])
    ap.add_argument("--plant-system", action="append", default=[])
    a = ap.parse_args()

    modules = read_modules(a.modules)
    deps = {t: [d for d in ds if d in modules] for t, (_, ds) in modules.items()}
    problems = []
    cycle = find_cycle(deps)
    if cycle:
        problems.append("the libraries link in a cycle: " + " -> ".join(cycle))
    reach = closure(deps)
    dir_owner = {d: t for t, (dirs, _) in modules.items() for d in dirs}
    planted = {}
    for kind, plants in (('"', a.plant), ("<", a.plant_system)):
        for p in plants:
            f, h = p.split(":", 1)
            planted.setdefault(f, []).append((kind, h))

    for target, (dirs, _) in sorted(modules.items()):
        for d in dirs:
            for base, subdirs, files in os.walk(os.path.join(a.root, d)):
                subdirs.sort()
                for name in sorted(files):
                    if not name.endswith((".h", ".cpp")):
                        continue
                    rel = os.path.relpath(os.path.join(base, name), a.root)
                    if owner_of(rel, dir_owner) != target:
                        continue  # a nested library's own file
                    includes = []
                    with open(os.path.join(a.root, rel), errors="replace") as f:
                        for line in f:
                            m = INCLUDE.match(line)
                            if m:
                                includes.append((m.group(1), m.group(2)))
                    includes += planted.get(rel, [])
                    for kind, inc in includes:
                        if kind == '"':
                            other = owner_of(inc, dir_owner)
                            if other and other != target and other not in reach[target]:
                                problems.append(f"{rel} includes {inc} of {other}, which {target} does not link")
                        elif not rel.startswith("platform/") and inc.startswith(SYSTEM):
                            if not inc.startswith(SYSTEM_EXCEPTIONS.get(target, ())):
                                problems.append(f"{rel} includes the system header <{inc}>; only platform/ may")
    for p in problems:
        print("layer check: " + p)
    if problems:
        print(f"layer check: {len(problems)} problem(s); see docs/ARCHITECTURE.md for the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

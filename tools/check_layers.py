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
    the XML and JSON parsers);
  - code outside engine/ includes a header the engine keeps to itself (its
    libraries' INTERNAL lists below);
  - a file reaches a registered class of a library its own does not link by
    name, without a line in BY_NAME_STEPS. A file reaches a class by name when
    its code holds a string literal that is the class's registered name
    (directly or through a constant holding it): makeByName, resolveClass,
    createInstance and the by-name static reads and writes all start from
    one. A reach is a "static" one when the name only ever goes to
    rt::resolveClass and from there to getStatic, setStatic or their accessor
    forms (directly or through a local that goes nowhere else); any other
    use (a switch to or a new instance of the class, the name passed on) is
    a "class" one.

Usage: check_layers.py --root DIR --modules TABLE [--plant FILE:HEADER] [--plant-system FILE:HEADER]
                       [--plant-by-name FILE:CLASS] [--by-name]
TABLE lines: <target>|<dir>,<dir>...|<dep>,<dep>...  (dirs relative to root).
--plant pretends FILE also includes "HEADER", --plant-system <HEADER>, and
--plant-by-name pretends FILE also makes an instance of CLASS by name (the
check's own tests). --by-name lists every by-name reach across libraries it finds.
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

# Engine headers that only the engine includes: the plumbing of a library
# (shared steps of its own sources, registration helpers, data tables, its
# embedded resources), not what the layers above build on. Per library.
INTERNAL = {
    "gx_engine_base": (
        "engine/math/ByName.h",  # the by-name guards of the maths classes' methods
        "engine/util/SerialLimits.h",  # the save format's caps, shared by its writer and reader
    ),
    "gx_engine_graphics": (
        "engine/graphics/frames/AtlasReading.h",  # the atlas readers' shared steps
        "engine/graphics/frames/PaddedCopy.h",  # the bordered frames' padded source
        "engine/graphics/KitAssetCatalogue.h",  # the cache's view of the kit's registry (its boot installs it)
    ),
    "gx_engine_scene": (
        "engine/core/GraphicVirtualInput.h",  # the virtual pad's embedded image and table:
        "engine/core/VirtualInputData.h",  # GxAssets.getVirtualInputFrames reads them
        "engine/render/GxGradientSprites.h",  # registration helpers of the render boot
        "engine/render/SpriteMath.h",
        "engine/render/GxLinkedList.h",  # the quad tree's list nodes
        "engine/render/GxTextMarkup.h",  # the text sprite's markup rules
    ),
    "gx_engine_input": (
        "engine/input/GxKeyTable.h",  # the key table the key names and lists are generated from
        "engine/input/MouseMath.h",  # registration of the touch maths (input boot)
        "engine/input/PointerCamera.h",  # what the pointer reads of a camera
        "engine/input/actions/GxSteamRecords.h",  # the inert controller-service glue
        "engine/input/actions/GxSteamUpdater.h",
        "engine/input/gamepad/GxGamepadInputTable.h",  # the input id table
        "engine/input/gamepad/id/RawStick.h",  # how the raw-id classes describe sticks
        "engine/input/gamepad/mappings/GxTableMapping.h",  # the models' table-driven base
        "engine/input/gamepad/mappings/MappingTable.h",
        "engine/input/gamepad/mappings/WiiTables.h",
    ),
    "gx_engine_tweens": (
        "engine/tweens/QuadCurve.h",  # the quadratic curve's length, shared by two tweens
        "engine/tweens/TweenValues.h",  # the tween kinds' value tests
    ),
    "gx_engine_system": ("engine/system/GraphicLogo.h",),  # the preloader's embedded logo
    "gx_engine_debug": ("engine/debug/DebuggerBitmaps.h",),  # the debugger's embedded icons
}

# The by-name reaches that go up or sideways, from library to library, with
# the kinds allowed ("class", "static") and the reason each is needed.
BY_NAME_STEPS = {
    ("gx_game_play", "gx_game_screens"): (
        ("class", "static"),
        "the screens sit above the play state (they switch into it): the play state opens the pause, "
        "game-over and results screens, the dialogue box's letters, and goes back to the menus through "
        "the loading screen; it reads the title's version and keeps the story menu's weeks and failed song"),
    ("gx_game_play", "gx_game_editor"): (
        ("class",), "the chart editor sits above the play state (it plays a chart test): the editor key opens it"),
    ("gx_game_play", "gx_game_modchart"): (
        ("static",), "the modchart host sits above the play state (it drives the play state's objects): "
        "the play state makes the song's host through createModchartState"),
    ("gx_game_modchart", "gx_game_screens"): (
        ("class", "static"), "a script that fails to load ends the song back at the main menu, "
        "through the loading screen"),
    ("gx_game_data", "gx_game_play"): (
        ("static",), "judgement, best scores, replays and the accuracy curve read the play state's statics "
        "(counters, the replay flag, the chart, the difficulty) and nothing else of it"),
}

STATIC_ACCESS = re.compile(r"\b(getStatic|setStatic|getStaticProperty|setStaticProperty)\s*\(\s*$")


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


TOKENS = re.compile(r"""//[^\n]*|/\*.*?\*/|(?<!\w)R"([^(\s"]{0,16})\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'""",
                    re.S)


def strip_comments(text):
    """The text with its comments and raw texts (scripts, fixtures) blanked,
    string literals kept; positions and line breaks stay where they were."""
    def blank(m):
        t = m.group(0)
        return t if t[0] in "\"'" else re.sub(r"[^\n]", " ", t)
    return TOKENS.sub(blank, text)


LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
DEFINE_CLASS = re.compile(r'GX_DEFINE_CLASS\(\s*([^,()]+?)\s*,\s*"([^"]+)"\s*(#\s*\w+\s*)?\)')
CONSTANT = re.compile(r"\b([A-Za-z_]\w*)\s*(=\s*|\{\s*)$")
LOCAL = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*(rt::)?$")


def registered_classes(files):
    """The registered class names, and the name prefixes of class families
    registered through a macro ("game.screens." #Name), to their library."""
    names, prefixes = {}, {}
    for rel, (target, code) in files.items():
        for m in DEFINE_CLASS.finditer(code):
            (prefixes if m.group(3) else names)[m.group(2)] = target
    return names, prefixes


def class_named(text, names, prefixes):
    if text in names:
        return names[text]
    for prefix, target in prefixes.items():
        if text.startswith(prefix) and re.fullmatch(r"\w+", text[len(prefix):]):
            return target
    return None


def use_kind(code, at, end):
    """How the name used at code[at:end] is used: "static" when it goes to
    resolveClass and on only to the static accessors; otherwise "class"."""
    before = code[max(0, at - 400):at]
    call = re.search(r"(rt::)?resolveClass\s*\(\s*$", before)
    if not call:
        return "class"
    head = before[:call.start()]
    if STATIC_ACCESS.search(head):
        return "static"
    local = LOCAL.search(head)
    if not local:
        return "class"
    # The local's uses up to the end of its function (the next closing brace
    # in the first column).
    rest = code[end:]
    stop = re.search(r"^}", rest, re.M)
    rest = rest[:stop.start()] if stop else rest
    uses = 0
    for u in re.finditer(r"\b" + re.escape(local.group(1)) + r"\b", rest):
        if rest.startswith(".isNull()", u.end()):
            continue
        if not STATIC_ACCESS.search(rest[max(0, u.start() - 80):u.start()]):
            return "class"
        uses += 1
    return "static" if uses else "class"


def by_name_steps(files, names, prefixes):
    """(file, class name, its library, kind) of every by-name reach: a
    literal naming a registered class, or a use of a constant holding one
    (in its own file, or anywhere in its library when a header holds it)."""
    steps = set()
    library_files = {}
    for rel, (target, _) in files.items():
        library_files.setdefault(target, []).append(rel)
    for rel, (target, code) in sorted(files.items()):
        registrations = [m.span() for m in DEFINE_CLASS.finditer(code)]
        for m in LITERAL.finditer(code):
            other = class_named(m.group(1), names, prefixes)
            if not other or any(a <= m.start() < b for a, b in registrations):
                continue
            const = CONSTANT.search(code[max(0, m.start() - 200):m.start()])
            if not const or const.group(1) == "return":
                steps.add((rel, m.group(1), other, use_kind(code, m.start(), m.end())))
                continue
            token = re.compile(r"\b" + re.escape(const.group(1)) + r"\b")
            defined_at = max(0, m.start() - 200) + const.start(1)
            users = library_files[target] if rel.endswith(".h") else [rel]
            for user in users:
                user_code = files[user][1]
                for u in token.finditer(user_code):
                    if user == rel and u.start() == defined_at:
                        continue  # the constant's own definition
                    steps.add((user, m.group(1), other, use_kind(user_code, u.start(), u.end())))
    return sorted(steps)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--modules", required=True)
    ap.add_argument("--plant", action="append", default=[])
    ap.add_argument("--plant-system", action="append", default=[])
    ap.add_argument("--plant-by-name", action="append", default=[])
    ap.add_argument("--by-name", action="store_true")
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

    internal = {h: t for t, headers in INTERNAL.items() for h in headers}
    planted_names = {}
    for p in a.plant_by_name:
        f, name = p.split(":", 1)
        planted_names.setdefault(f, []).append(name)

    files = {}  # rel -> (library, code without comments)
    for target, (dirs, _) in sorted(modules.items()):
        for d in dirs:
            for base, subdirs, entries in os.walk(os.path.join(a.root, d)):
                subdirs.sort()
                for name in sorted(entries):
                    if not name.endswith((".h", ".cpp")):
                        continue
                    rel = os.path.relpath(os.path.join(base, name), a.root)
                    if owner_of(rel, dir_owner) != target:
                        continue  # a nested library's own file
                    with open(os.path.join(a.root, rel), errors="replace") as f:
                        text = f.read()
                    for cls in planted_names.get(rel, []):
                        text += f'\nconst rt::Value planted = rt::createInstance(rt::resolveClass("{cls}"), {{}});\n'
                    files[rel] = (target, strip_comments(text))
                    includes = [(m.group(1), m.group(2)) for m in map(INCLUDE.match, text.splitlines()) if m]
                    includes += planted.get(rel, [])
                    for kind, inc in includes:
                        if kind == '"':
                            other = owner_of(inc, dir_owner)
                            if other and other != target and other not in reach[target]:
                                problems.append(f"{rel} includes {inc} of {other}, which {target} does not link")
                            elif inc in internal and not rel.startswith("engine/"):
                                problems.append(f"{rel} includes {inc}, which {internal[inc]} keeps to the engine")
                        elif not rel.startswith("platform/") and inc.startswith(SYSTEM):
                            if not inc.startswith(SYSTEM_EXCEPTIONS.get(target, ())):
                                problems.append(f"{rel} includes the system header <{inc}>; only platform/ may")

    names, prefixes = registered_classes(files)
    for rel, name, other, kind in by_name_steps(files, names, prefixes):
        target = files[rel][0]
        if other == target or other in reach[target]:
            continue
        allowed, _ = BY_NAME_STEPS.get((target, other), ((), ""))
        if a.by_name:
            print(f"by name: {rel} -> {name} of {other} ({kind})")
        if kind not in allowed:
            problems.append(f"{rel} reaches {name} of {other} by name ({kind}), which {target} does not link "
                            f"and BY_NAME_STEPS does not allow")
    for p in problems:
        print("layer check: " + p)
    if problems:
        print(f"layer check: {len(problems)} problem(s); see docs/ARCHITECTURE.md for the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

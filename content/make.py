#!/usr/bin/python3
"""Makes the game's content: the assets/ tree, the eleven manifests, the mod
folder and content/inventory.json.

    /usr/bin/python3 content/make.py                 # everything, in place (the generated
                                                     # folders are replaced, offset files too)
    /usr/bin/python3 content/make.py --out DIR       # everything into DIR
    /usr/bin/python3 content/make.py --out DIR --only ID [ID ...]
    /usr/bin/python3 content/make.py --verify        # one asset per generator, compared

Needs Debian's python3 with python3-cairo and python3-numpy, oggenc
(vorbis-tools), ffmpeg and fonts-dejavu-core (scripts/install-deps).
"""
import argparse
import filecmp
import json
import multiprocessing
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from gen import make_audio, make_characters, make_data, make_stages, make_ui, seeding  # noqa: E402
from gen.registry import Registry  # noqa: E402

LIBRARIES = ["songs", "shared", "tutorial", "week1", "week2", "week3", "week4", "week5", "week6", "week7",
             "default"]
GENERATORS = [("characters", make_characters.build), ("stages", make_stages.build), ("ui", make_ui.build),
              ("audio", make_audio.build), ("data", make_data.build)]


def collect(out, only):
    reg = Registry(out, only)
    for _, build in GENERATORS:
        build(reg)
    return reg


def asset_type(path):
    ext = os.path.splitext(path)[1]
    if ext == ".png":
        return "IMAGE"
    if ext in (".ttf", ".otf"):
        return "FONT"
    if ext == ".webm":
        return "BINARY"
    if ext == ".ogg":
        return "SOUND" if "/sounds/" in path else "MUSIC"
    return "TEXT"


def manifests(reg, out):
    by_lib = {lib: [] for lib in LIBRARIES}
    for e in reg.entries:
        if e["library"] in by_lib:
            by_lib[e["library"]].extend(e["files"])
    os.makedirs(os.path.join(out, "manifest"), exist_ok=True)
    for lib, files in by_lib.items():
        assets = [{"id": p, "path": p, "size": os.path.getsize(os.path.join(out, p)), "type": asset_type(p)}
                  for p in sorted(files)]
        doc = {"name": lib, "rootPath": "..", "assets": assets}
        with open(os.path.join(out, "manifest", lib + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(doc, indent=1, sort_keys=True) + "\n")


def inventory(reg, path):
    songs = []
    from gen import songs as songmod
    for p in songmod.plans():
        songs.append({"name": p.name, "folder": p.folder, "week": p.week, "stage": p.stage, "player1": p.p1,
                      "player2": p.p2, "gfVersion": p.gf, "noteStyle": p.style, "bpm": p.bpm,
                      "tempoChange": list(p.change) if p.change else None, "sections": p.sections,
                      "seconds": round(p.length / 1000.0, 3), "keyedBy": p.why,
                      "dialogue": p.folder in make_data.DIALOGUE})
    doc = {"seed": seeding.master_seed(), "libraries": LIBRARIES, "entries": reg.entries, "songs": songs}
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(doc, indent=1, sort_keys=True) + "\n")


def build_some(args):
    out, entry_ids = args
    collect(out, set(entry_ids))
    return len(entry_ids)


def build(out, only=None, jobs=None):
    ids = [e["id"] for e in collect(out, set()).entries]  # list without writing
    wanted = ids if only is None else [i for i in ids if i in only]
    # Listing every entry costs a little, so each task builds a handful;
    # songs come first, as they take longest.
    wanted.sort(key=lambda i: not i.startswith("track:"))
    tasks = [(out, wanted[k:k + 6]) for k in range(0, len(wanted), 6)]
    with multiprocessing.Pool(jobs or os.cpu_count()) as pool:
        for _ in pool.imap_unordered(build_some, tasks):
            pass
    reg = collect(out, set())
    if only is None:
        manifests(reg, out)
    return reg


def verify():
    """Regenerates the first asset of each generator's kinds and compares it with the tree."""
    root = os.path.dirname(HERE)
    tmp = tempfile.mkdtemp(prefix="content-verify-")
    try:
        picked = []
        for name, gen in GENERATORS:
            reg = Registry(tmp, set())
            gen(reg)
            kinds = {}
            for e in reg.entries:
                kinds.setdefault(e["kind"], e)
            picked.extend((name, e) for e in kinds.values())
        # One pass builds them all: every pass lists every generator's
        # entries, which costs several seconds on its own.
        collect(tmp, {e["id"] for _, e in picked})
        bad = []
        for name, e in picked:
            for f in e["files"]:
                same = filecmp.cmp(os.path.join(tmp, f), os.path.join(root, f), shallow=False)
                print("%-10s %-60s %s" % (name, f, "same" if same else "DIFFERS"))
                if not same:
                    bad.append(f)
        return 1 if bad else 0
    finally:
        shutil.rmtree(tmp)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.dirname(HERE))
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--jobs", type=int)
    ap.add_argument("--verify", action="store_true")
    a = ap.parse_args()
    if a.verify:
        sys.exit(verify())
    start = time.time()
    in_place = os.path.abspath(a.out) == os.path.dirname(HERE)
    if a.only is None and in_place:
        for d in ["assets/" + lib for lib in LIBRARIES if lib != "default"] + ["manifest", "mods/introMod"]:
            shutil.rmtree(os.path.join(a.out, d), ignore_errors=True)
        for d in ("images", "sounds", "music", "data", "fonts", "videos"):
            shutil.rmtree(os.path.join(a.out, "assets", d), ignore_errors=True)
    reg = build(a.out, set(a.only) if a.only else None, a.jobs)
    if a.only is None:
        inventory(reg, os.path.join(HERE, "inventory.json") if in_place else os.path.join(a.out, "inventory.json"))
    print("made %d entries in %.1f s" % (len(reg.entries), time.time() - start))


if __name__ == "__main__":
    main()

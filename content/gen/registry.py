"""Where every generated file goes and what the inventory says of it.

Libraries: "default" lives in assets/, every other library in
assets/<library>/; images below images/, sounds below sounds/, music below
music/, data below data/. Each inventory entry names the reading code, the
key it reads, the library it passes (if any), the current level the game has
while reading it, and for atlases every prefix and index range it asks for.
"""
import os

from . import atlas as atlasmod


def library_root(library):
    return "assets" if library == "default" else "assets/" + library


class Registry:
    def __init__(self, out, only=None):
        self.out = out
        self.only = only  # a set of entry ids to build, or None for all
        self.entries = []

    def wanted(self, entry_id):
        return self.only is None or entry_id in self.only

    def folder(self, library, kind="images"):
        return os.path.join(self.out, library_root(library), kind)

    def rel(self, path):
        return os.path.relpath(path, self.out).replace(os.sep, "/")

    def _entry(self, kind, library, key, reader, files, **extra):
        entry = dict(id="%s:%s:%s" % (kind, library, key), kind=kind, library=library, key=key, reader=reader,
                     files=files)
        entry.update({k: v for k, v in extra.items() if v is not None})
        self.entries.append(entry)
        return entry

    def _files(self, library, kind, key, exts):
        return ["%s/%s/%s%s" % (library_root(library), kind, key, e) for e in exts]

    # Images: lookup is the library the game passes (None: its search order);
    # level the current level while the game reads it.
    def image(self, library, key, reader, w, h, paint, lookup=None, level=None, pixel=False):
        files = self._files(library, "images", key, [".png"])
        e = self._entry("image", library, key, reader, files, lookup=lookup, level=level)
        if self.wanted(e["id"]):
            atlasmod.write_image(self.folder(library), key, w, h, paint, pixel)
        return e

    def grid(self, library, key, reader, cell, columns, count, paint, lookup=None, level=None, pixel=False):
        files = self._files(library, "images", key, [".png"])
        e = self._entry("grid", library, key, reader, files, lookup=lookup, level=level,
                        cell=list(cell), cells=count)
        if self.wanted(e["id"]):
            atlasmod.write_grid(self.folder(library), key, cell[0], cell[1], columns, count, paint, pixel)
        return e

    def atlas(self, library, atlas, reader, animations, lookup=None, level=None, frames=None):
        """animations: [(name, prefix, indices or None)]; frames: the frame
        count a reader indexes directly (packer sheets played by number)."""
        fmt = "sparrow" if atlas.fmt == "sparrow" else "packer"
        files = self._files(library, "images", atlas.key, [".png", ".xml" if fmt == "sparrow" else ".txt"])
        anims = [dict(name=n, prefix=p, indices=i) for n, p, i in animations]
        e = self._entry(fmt, library, atlas.key, reader, files, lookup=lookup, level=level, animations=anims,
                        frames=frames)
        if self.wanted(e["id"]):
            atlas.write(self.folder(library))
        return e

    def audio(self, kind, library, key, reader, render, lookup=None, level=None, min_seconds=None, loops=None):
        folder = "sounds" if kind == "sound" else "music"
        files = self._files(library, folder, key, [".ogg"])
        e = self._entry(kind, library, key, reader, files, lookup=lookup, level=level, minSeconds=min_seconds)
        if self.wanted(e["id"]):
            from . import audio
            audio.write_ogg(os.path.join(self.out, files[0]), render(), e["id"])
        return e

    def data(self, library, key, reader, content, ext=".txt", lookup=None, level=None, kind="text"):
        files = ["%s/data/%s%s" % (library_root(library), key, ext)]
        e = self._entry(kind, library, key, reader, files, lookup=lookup, level=level)
        if self.wanted(e["id"]):
            path = os.path.join(self.out, files[0])
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(content)
        return e

    def file(self, kind, library, rel_path, reader, write, **extra):
        """Any other file at rel_path (relative to the project root)."""
        e = self._entry(kind, library, rel_path, reader, [rel_path], **extra)
        if self.wanted(e["id"]):
            path = os.path.join(self.out, rel_path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            write(path)
        return e

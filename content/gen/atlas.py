"""Our atlas packer: frames drawn once per distinct picture, packed in rows
onto one sheet, written as a PNG with a Sparrow XML frame list or a
sprite-sheet-packer text. Frame names are prefix + four digits."""
import os
from xml.sax.saxutils import quoteattr

from . import draw


def frame_name(prefix, i):
    return "%s%04d" % (prefix, i)


class Atlas:
    """Collects named frames; each frame refers to a picture by key, and a
    picture drawn for one key is packed once however many frames show it."""

    def __init__(self, key, fmt="sparrow", pixel=False, max_width=2048, padding=2):
        self.key, self.fmt, self.pixel = key, fmt, pixel
        self.max_width, self.padding = max_width, padding
        self.frames = []  # (name, picture key)
        self.pictures = {}  # key -> (w, h, draw function(ctx))
        self.order = []

    def add(self, name, w, h, picture_key, paint, bleed=(0, 0, 0, 0)):
        """A frame of w x h; bleed (left, top, right, bottom) is art drawn
        beyond the frame's edges, in the frame's coordinates (paint draws
        from (-left, -top) to (w + right, h + bottom)), written as a Sparrow
        frame whose picture starts left and top of the frame's corner."""
        if picture_key not in self.pictures:
            self.pictures[picture_key] = (int(w), int(h), paint, tuple(int(b) for b in bleed))
            self.order.append(picture_key)
        self.frames.append((name, picture_key))

    def add_prefix(self, prefix, count, w, h, picture, paint, bleed=(0, 0, 0, 0)):
        """count frames prefix0000..; picture(i) gives the key, paint(i) draws it."""
        for i in range(count):
            self.add(frame_name(prefix, i), w, h, picture(i), (lambda j: lambda ctx: paint(ctx, j))(i), bleed)

    def _drawn(self, k):
        """The size of picture k's ink area, bleed included."""
        w, h, _, (left, top, right, bottom) = self.pictures[k]
        return w + left + right, h + top + bottom

    def _layout(self):
        place, x, y, row_h, width = {}, 0, 0, 0, 0
        pad = self.padding
        for k in self.order:
            w, h = self._drawn(k)
            if x > 0 and x + w > self.max_width:
                x, y, row_h = 0, y + row_h + pad, 0
            place[k] = (x, y)
            x += w + pad
            row_h = max(row_h, h)
            width = max(width, x - pad)
        return place, width, y + row_h

    def write(self, folder):
        """Writes <folder>/<key>.png and .xml or .txt; returns the two paths."""
        place, width, height = self._layout()
        sheet = draw.surface(width, height)
        ctx = draw.context(sheet, self.pixel)
        for k in self.order:
            _, _, paint, (left, top, _, _) = self.pictures[k]
            w, h = self._drawn(k)
            x, y = place[k]
            ctx.save()
            ctx.rectangle(x, y, w, h)
            ctx.clip()
            ctx.translate(x + left, y + top)
            paint(ctx)
            ctx.restore()
        base = os.path.join(folder, self.key)
        os.makedirs(os.path.dirname(base), exist_ok=True)
        sheet.write_to_png(base + ".png")
        image = os.path.basename(self.key) + ".png"
        if self.fmt == "sparrow":
            lines = ['<?xml version="1.0" encoding="utf-8"?>', "<TextureAtlas imagePath=%s>" % quoteattr(image)]
            for name, k in self.frames:
                fw, fh, _, bleed = self.pictures[k]
                w, h = self._drawn(k)
                x, y = place[k]
                frame = ' frameX="%d" frameY="%d" frameWidth="%d" frameHeight="%d"' % (
                    bleed[0], bleed[1], fw, fh) if any(bleed) else ""
                lines.append('  <SubTexture name=%s x="%d" y="%d" width="%d" height="%d"%s/>' % (
                    quoteattr(name), x, y, w, h, frame))
            lines.append("</TextureAtlas>")
            desc = base + ".xml"
        else:
            lines = []
            for name, k in self.frames:
                assert not any(self.pictures[k][3]), "sprite-sheet text has no frame offsets"
                w, h = self._drawn(k)
                x, y = place[k]
                lines.append("%s = %d %d %d %d" % (name, x, y, w, h))
            desc = base + ".txt"
        with open(desc, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        return base + ".png", desc


def write_image(folder, key, w, h, paint, pixel=False):
    """A plain image <folder>/<key>.png."""
    path = os.path.join(folder, key + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf = draw.surface(w, h)
    ctx = draw.context(surf, pixel)
    paint(ctx)
    surf.write_to_png(path)
    return path


def write_grid(folder, key, cell_w, cell_h, columns, count, paint, pixel=False):
    """A sheet of count cells, columns per row, left to right and top to bottom."""
    rows = (count + columns - 1) // columns

    def sheet(ctx):
        for i in range(count):
            ctx.save()
            ctx.rectangle((i % columns) * cell_w, (i // columns) * cell_h, cell_w, cell_h)
            ctx.clip()
            ctx.translate((i % columns) * cell_w, (i // columns) * cell_h)
            paint(ctx, i)
            ctx.restore()

    return write_image(folder, key, cell_w * columns, cell_h * rows, sheet, pixel)

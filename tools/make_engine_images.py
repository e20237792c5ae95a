#!/usr/bin/env python3
"""Draws the engine's own images into assets/engine/ (embedded into the program).

Run from the project root: tools/make_engine_images.py. The images are drawn
here from a few shapes, so they are the project's own:

- gx/images/ui/cursor.png: the mouse cursor, 24 x 32 RGBA, an arrow whose tip
  is the top-left pixel: dark outline, light grey-blue body with a white
  highlight stripe, semi-transparent edge pixels, transparent elsewhere.
- gx/images/logo/default.png: the engine logo, 100 x 100 RGBA, the same five
  polygons the engine's logo drawing routine fills.
- gx/images/ui/button.png: the default button, 80 x 60 opaque RGB, three
  80 x 20 faces stacked top to bottom (normal, highlight, pressed).
"""
import math
import os

from pngfile import png

OUT = os.path.join("assets", "engine", "gx", "images")


def inside(poly, x, y):
    # Even-odd rule.
    result = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def coverage(poly, px, py, n=4):
    hits = 0
    for sy in range(n):
        for sx in range(n):
            if inside(poly, px + (sx + 0.5) / n, py + (sy + 0.5) / n):
                hits += 1
    return hits / (n * n)


def segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


CURSOR = [(0, 0), (0, 25), (6, 19.5), (10.5, 29.5), (14.5, 27.5), (10.2, 18), (17.5, 18)]


def cursor():
    width, height = 24, 32
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            cover = coverage(CURSOR, x, y)
            if cover == 0:
                row += [0, 0, 0, 0]
                continue
            cx, cy = x + 0.5, y + 0.5
            edges = [segment_distance(cx, cy, CURSOR[i], CURSOR[(i + 1) % len(CURSOR)]) for i in range(len(CURSOR))]
            depth = min(edges)
            if depth < 1.3:
                colour = (0x14, 0x16, 0x1C)  # outline
            elif edges[0] < 2.6 and cy < 20:
                colour = (0xFF, 0xFF, 0xFF)  # highlight stripe along the left edge
            else:
                colour = (0xC6, 0xD2, 0xE4)  # body
            row += [*colour, int(round(255 * cover))]
        rows.append(row)
    return png(width, height, 6, rows)


LOGO = [
    (0x00B922, [(50, 13), (51, 13), (87, 50), (87, 51), (51, 87), (50, 87), (13, 51), (13, 50), (50, 13)]),
    (0xFFC132, [(0, 0), (25, 0), (50, 13), (13, 50), (0, 25), (0, 0)]),
    (0xF5274E, [(100, 0), (75, 0), (51, 13), (87, 50), (100, 25), (100, 0)]),
    (0x3641FF, [(0, 100), (25, 100), (50, 87), (13, 51), (0, 75), (0, 100)]),
    (0x04CDFB, [(100, 100), (75, 100), (51, 87), (87, 51), (100, 75), (100, 100)]),
]


def logo():
    size = 100
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            best = None
            for colour, poly in LOGO:
                cover = coverage(poly, x, y)
                if cover > 0 and (best is None or cover > best[1]):
                    best = (colour, cover)
            if best is None:
                row += [0, 0, 0, 0]
            else:
                colour, cover = best
                row += [colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF, int(round(255 * cover))]
        rows.append(row)
    return png(size, size, 6, rows)


def button():
    width, height = 80, 20
    faces = [
        (0x80, 0xB8, 0x50, True),   # normal: mid grey, raised
        (0xA8, 0xDC, 0x78, True),   # highlight: lighter grey, raised
        (0x58, 0x58, 0x58, False),  # pressed: darker grey, flat
    ]
    rows = []
    for face, light, dark, raised in faces:
        for y in range(height):
            row = []
            for x in range(width):
                if x == 0 or y == 0 or x == width - 1 or y == height - 1:
                    grey = 0  # outline
                elif raised and (y == 1 or x == 1):
                    grey = light
                elif raised and (y == height - 2 or x == width - 2):
                    grey = dark
                else:
                    grey = face
                row += [grey, grey, grey]
            rows.append(row)
    return png(width, height * len(faces), 2, rows)


def main():
    for name, data in (("ui/cursor.png", cursor()), ("logo/default.png", logo()), ("ui/button.png", button())):
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(path, len(data), "bytes")


if __name__ == "__main__":
    main()

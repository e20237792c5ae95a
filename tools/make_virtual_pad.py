#!/usr/bin/env python3
"""Makes the engine's virtual-pad artwork and its frame table.

- gx/images/ui/virtual_input.png: 399 x 183 RGBA, transparent but for the
  frames of the table: eight 132 x 45 buttons (each the same button three
  times side by side, 44 pixels each: raised, raised and lighter, pressed),
  a stick base disc and a stick knob disc.
- gx/data/virtual_input.txt: one line per frame, "name = x y width height".
Run from the project root; the outputs are committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngfile import png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "engine", "gx")
WIDTH, HEIGHT = 399, 183

# name, x, y, width, height, colour (RGB), mark
FRAMES = [
    ("base", 266, 46, 84, 84, (0x40, 0x40, 0x40), "disc-rim"),
    ("thumb", 266, 131, 52, 52, (0x50, 0x50, 0x50), "disc"),
    ("a", 0, 0, 132, 45, (0xD0, 0x30, 0x30), "A"),
    ("b", 0, 46, 132, 45, (0xE0, 0xC8, 0x30), "B"),
    ("c", 0, 92, 132, 45, (0x30, 0xC8, 0xD0), "C"),
    ("down", 0, 138, 132, 45, (0x90, 0x90, 0x90), "down"),
    ("left", 133, 0, 132, 45, (0x90, 0x90, 0x90), "left"),
    ("right", 133, 46, 132, 45, (0x90, 0x90, 0x90), "right"),
    ("up", 133, 92, 132, 45, (0x90, 0x90, 0x90), "up"),
    ("x", 266, 0, 132, 45, (0x30, 0x50, 0xD0), "X"),
    ("y", 133, 138, 132, 45, (0x30, 0xB0, 0x40), "Y"),
]

# 5 x 7 glyphs of the letters the buttons carry.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
}


def shade(rgb, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in rgb)


def mark_at(mark, u, v):
    """Whether the face point (u, v), both -1..1 from the face centre, is on the mark."""
    if mark in GLYPHS:
        col, row = int((u + 0.5) * 5), int((v + 0.7) / 1.4 * 7)
        return 0 <= col < 5 and 0 <= row < 7 and GLYPHS[mark][row][col] == "1"
    # Arrows: a triangle pointing the named way.
    x, y = {"down": (u, v), "up": (u, -v), "right": (v, u), "left": (v, -u)}.get(mark, (9, 9))
    return -0.6 <= y <= 0.5 and abs(x) <= (0.5 - y) * 0.6


def button_pixel(colour, mark, state, px, py):
    """One pixel of a 44 x 45 button face in one of its three states."""
    inset = 3 if state == 2 else 1
    if px < inset or py < inset or px >= 44 - 1 or py >= 45 - 1:
        return (0, 0, 0, 0)
    base = shade(colour, (1.25, 1.5, 0.7)[state] if state else 1.0)
    if state != 2 and (py <= inset + 1 or px <= inset + 1):
        base = shade(base, 1.3)
    elif state != 2 and (py >= 45 - 3 or px >= 44 - 3):
        base = shade(base, 0.6)
    u, v = (px - 22) / 22 * 2, (py - 22) / 22 * 1.6
    if mark_at(mark, u, v):
        base = (0xF8, 0xF8, 0xF8)
    return base + (0xFF,)


def disc_pixel(colour, rim, w, px, py):
    r = w / 2
    d = math.hypot(px + 0.5 - r, py + 0.5 - r)
    if d > r - 0.5:
        return (0, 0, 0, 0)
    if rim and d > r - 4:
        return shade(colour, 2.4) + (0xFF,)
    return colour + (0xE0,)


def image():
    pixels = [[(0, 0, 0, 0)] * WIDTH for _ in range(HEIGHT)]
    for name, fx, fy, w, h, colour, mark in FRAMES:
        for py in range(h):
            for px in range(w):
                if mark.startswith("disc"):
                    p = disc_pixel(colour, mark == "disc-rim", w, px, py)
                else:
                    p = button_pixel(colour, mark, px // 44, px % 44, py)
                pixels[fy + py][fx + px] = p
    rows = [[c for p in row for c in p] for row in pixels]
    return png(WIDTH, HEIGHT, 6, rows)


def table():
    return "".join(f"{n} = {x} {y} {w} {h}\n" for n, x, y, w, h, _, _ in FRAMES).encode("ascii")


def main():
    for name, data in (("images/ui/virtual_input.png", image()), ("data/virtual_input.txt", table())):
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(path, len(data), "bytes")


if __name__ == "__main__":
    main()

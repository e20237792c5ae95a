#!/usr/bin/env python3
"""Draws the images of the loading screen and the transitions into
assets/engine/gx/images/ (embedded into the program).

Run from the project root: tools/make_effect_images.py (or
tools/make_engine_resources.sh, which makes every engine resource). Every
pixel is computed here, so the images are the project's own:

- logo/light.png: 64 x 64 RGBA, colour 0x006EA1, opaque at the centre and
  fading to transparent toward the edges (a round glow).
- logo/corners.png: 64 x 64 RGBA, black, transparent in the middle, darker
  toward the edges and corners, opacity at most 224.
- transition/diagonal_gradient.png: 128 x 128 grey RGB by x + y: 255 up to
  84, 0 from 170, and between them a ramp through the levels of LEVELS.
- transition/tile_square.png, tile_diamond.png, tile_circle.png: 544 x 32
  RGBA strips of 17 frames of 32 x 32, every pixel opaque white or
  transparent; frame k holds exactly COUNTS[shape][k] opaque pixels (the
  circle's radius is searched for each frame).
"""
import math
import os

from pngfile import png

OUT = os.path.join("assets", "engine", "gx", "images")

# x + y -> grey level of the diagonal gradient.
LEVELS = [(84, 255), (90, 246), (102, 215), (114, 176), (126, 132), (138, 88), (150, 47), (162, 14), (168, 3),
          (170, 0)]

COUNTS = {
    "square": [0, 4, 16, 36, 64, 100, 144, 196, 256, 324, 400, 484, 576, 676, 784, 900, 1024],
    "diamond": [0, 4, 24, 60, 112, 180, 264, 364, 480, 604, 712, 804, 880, 940, 984, 1012, 1024],
    "circle": [0, 4, 24, 68, 148, 256, 376, 534, 724, 812, 880, 932, 964, 1000, 1012, 1020, 1024],
}


def write(path, data):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def logo_light():
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            d = math.hypot(x - 31.5, y - 31.5) / 32.0
            a = round(255 * clamp(1 - d, 0, 1) ** 2)
            row += [0x00, 0x6E, 0xA1, a]
        rows.append(row)
    return png(64, 64, 6, rows)


def logo_corners():
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            d = math.hypot(x - 31.5, y - 31.5) / (31.5 * math.sqrt(2))
            t = clamp((d - 0.45) / 0.55, 0, 1)
            a = round(224 * t * t * (3 - 2 * t))
            row += [0, 0, 0, a]
        rows.append(row)
    return png(64, 64, 6, rows)


def gradient_level(s):
    if s <= LEVELS[0][0]:
        return 255
    for (s0, g0), (s1, g1) in zip(LEVELS, LEVELS[1:]):
        if s <= s1:
            return round(g0 + (g1 - g0) * (s - s0) / (s1 - s0))
    return 0


def diagonal_gradient():
    rows = []
    for y in range(128):
        row = []
        for x in range(128):
            g = gradient_level(x + y)
            row += [g, g, g]
        rows.append(row)
    return png(128, 128, 2, rows)


def offsets():
    return [(x, y, x - 15.5, y - 15.5) for y in range(32) for x in range(32)]


def square_frame(k):
    return {(x, y) for x, y, dx, dy in offsets() if abs(dx) <= k - 0.5 and abs(dy) <= k - 0.5}


def diamond_frame(k):
    return {(x, y) for x, y, dx, dy in offsets() if abs(dx) + abs(dy) <= 2 * k - 1}


def circle_frame(k, count):
    # The disc of the smallest radius that holds the frame's count. Where no
    # radius gives the count exactly (frame 7: 534 is not a multiple of the
    # disc's four-fold symmetry), the outermost ring is filled only in part,
    # its pixels taken clockwise from the top.
    def key(p):
        return (p[2] * p[2] + p[3] * p[3], math.atan2(p[2], -p[3]) % (2 * math.pi))
    pixels = sorted(offsets(), key=key)
    return {(x, y) for x, y, _, _ in pixels[:count]}


def strip(shape):
    frames = []
    for k in range(17):
        want = COUNTS[shape][k]
        if k == 0:
            f = set()
        elif k == 16:
            f = {(x, y) for x, y, _, _ in offsets()}
        elif shape == "square":
            f = square_frame(k)
        elif shape == "diamond":
            f = diamond_frame(k)
        else:
            f = circle_frame(k, want)
        if len(f) != want:
            raise SystemExit("%s frame %d has %d pixels, not %d" % (shape, k, len(f), want))
        frames.append(f)
    rows = []
    for y in range(32):
        row = []
        for k in range(17):
            for x in range(32):
                row += [255, 255, 255, 255] if (x, y) in frames[k] else [0, 0, 0, 0]
        rows.append(row)
    return png(544, 32, 6, rows)


def main():
    write("logo/light.png", logo_light())
    write("logo/corners.png", logo_corners())
    write("transition/diagonal_gradient.png", diagonal_gradient())
    for shape in ("square", "diamond", "circle"):
        write("transition/tile_%s.png" % shape, strip(shape))


if __name__ == "__main__":
    main()

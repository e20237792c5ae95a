#!/usr/bin/env python3
"""Writes the atlas fixture of the sprite-to-screen test (tests/engine/render/data).

Run from the project root: tools/make_render_fixtures.py. The sheet is 64 x 32
and holds four 'spin' frames, each an upright picture with a white 4 x 4 notch
in a different corner so a wrong turn or offset shows at once:
  spin0000  16 x 16 red, notch top-left, stored as it is;
  spin0001  16 x 16 green, notch top-right, trimmed to its 12 x 10 content;
  spin0002  16 x 8 blue, notch at the left end, stored turned a quarter turn;
  spin0003  16 x 16 yellow, notch bottom-right, stored as it is.
The description lists them out of order.
"""
import os
import struct
import zlib

OUT = os.path.join("tests", "engine", "render", "data")
W, H = 64, 32


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, pixels):
    rows = [b"\x00" + bytes(c for x in range(width) for c in pixels[y][x]) for y in range(height)]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows))) +
            chunk(b"IEND", b""))


CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def upright(w, h, colour, notch, content=None):
    """A w x h picture of one colour (inside content, a box x0, y0, x1, y1)
    with a white 4 x 4 notch at corner notch ('tl', 'tr', 'bl', 'br') of it."""
    x0, y0, x1, y1 = content or (0, 0, w, h)
    nx = x0 if notch[1] == "l" else x1 - 4
    ny = y0 if notch[0] == "t" else y1 - 4
    pic = [[CLEAR] * w for _ in range(h)]
    for y in range(y0, y1):
        for x in range(x0, x1):
            pic[y][x] = WHITE if nx <= x < nx + 4 and ny <= y < ny + 4 else colour
    return pic


def blit(sheet, pic, ox, oy, sx=0, sy=0, w=None, h=None):
    w = w or len(pic[0])
    h = h or len(pic)
    for y in range(h):
        for x in range(w):
            sheet[oy + y][ox + x] = pic[sy + y][sx + x]


def turned_clockwise(pic):
    h, w = len(pic), len(pic[0])
    return [[pic[h - 1 - sx][sy] for sx in range(h)] for sy in range(w)]


def main():
    os.makedirs(OUT, exist_ok=True)
    sheet = [[CLEAR] * W for _ in range(H)]
    blit(sheet, upright(16, 16, (230, 40, 40, 255), "tl"), 0, 0)
    # Trimmed: the content is (2, 3)-(14, 13) of the 16 x 16 picture.
    blit(sheet, upright(16, 16, (40, 200, 60, 255), "tr", (2, 3, 14, 13)), 16, 0, 2, 3, 12, 10)
    # Turned: the upright 16 x 8 picture is stored 8 wide and 16 tall.
    blit(sheet, turned_clockwise(upright(16, 8, (50, 80, 230, 255), "tl")), 32, 0)
    blit(sheet, upright(16, 16, (240, 220, 40, 255), "br"), 40, 0)
    with open(os.path.join(OUT, "spin.png"), "wb") as f:
        f.write(png(W, H, sheet))
    xml = """<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="spin.png">
  <SubTexture name="spin0002" x="32" y="0" width="8" height="16" rotated="true"/>
  <SubTexture name="spin0000" x="0" y="0" width="16" height="16"/>
  <SubTexture name="spin0003" x="40" y="0" width="16" height="16"/>
  <SubTexture name="spin0001" x="16" y="0" width="12" height="10" frameX="-2" frameY="-3" frameWidth="16" frameHeight="16"/>
</TextureAtlas>
"""
    with open(os.path.join(OUT, "spin.xml"), "w") as f:
        f.write(xml)


if __name__ == "__main__":
    main()

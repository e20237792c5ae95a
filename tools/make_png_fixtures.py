#!/usr/bin/env python3
"""Writes the small PNG fixtures of the bitmap tests (tests/platform/bitmap/data).

Run from the project root: tools/make_png_fixtures.py. The pixel values are
the ones the tests expect; change both together.
"""
import os
import struct
import zlib

OUT = os.path.join("tests", "platform", "bitmap", "data")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, bit_depth, colour_type, rows, extra=b""):
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def png_header_only(width, height):
    # A valid header followed by a tiny image body: a decoder that trusted the
    # header would allocate for the claimed size before finding the fault.
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\x00" * 5)) +
            chunk(b"IEND", b""))


def rgba4x4_pixel(x, y):
    # Alphas 0, 1, 128 and 255 across each row; colours differ everywhere.
    return (40 * x + 10, 60 * y + 5, (x * 4 + y) * 13, (0, 1, 128, 255)[x])


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "rgba4x4.png": png(4, 4, 8, 6, [bytes(c for x in range(4) for c in rgba4x4_pixel(x, y)) for y in range(4)]),
        # Grey 2 x 1: levels 0x20 and 0xE0.
        "grey2x1.png": png(2, 1, 8, 0, [bytes([0x20, 0xE0])]),
        # Palette 2 x 1: entries red and blue.
        "palette2x1.png": png(2, 1, 8, 3, [bytes([0, 1])], chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255]))),
        # 16-bit RGBA 1 x 1: the high bytes are 0x12, 0x34, 0x56, 0x78.
        "rgba16_1x1.png": png(1, 1, 16, 6, [bytes([0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0x78, 0x01])]),
        # Headers that claim too much: a side over 16 384, and 2^27 pixels.
        "wide_header.png": png_header_only(20000, 1),
        "huge_header.png": png_header_only(16384, 8192),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

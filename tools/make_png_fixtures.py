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


def adam7(width, height, pixel_bytes):
    # The seven passes of an interlaced image, each row with filter type 0.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        for y in range(y0, height, dy):
            if xs:
                raw += b"\x00" + b"".join(pixel_bytes(x, y) for x in xs)
    return raw


def with_chunk_data(data, kind, change, fix_crc):
    # The file with one chunk's data changed, its CRC made again or not.
    at = 8
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        if data[at + 4:at + 8] == kind:
            body = change(data[at + 8:at + 8 + length])
            crc = zlib.crc32(kind + body) & 0xFFFFFFFF if fix_crc else struct.unpack(
                ">I", data[at + 8 + length:at + 12 + length])[0]
            return data[:at] + struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc) + \
                data[at + 12 + length:]
        at += 12 + length
    raise ValueError(kind)


def with_crc_flipped(data, kind):
    at = 8
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        if data[at + 4:at + 8] == kind:
            end = at + 8 + length
            return data[:end] + bytes([data[end] ^ 0x01]) + data[end + 1:]
        at += 12 + length
    raise ValueError(kind)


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
    good = files["rgba4x4.png"]
    texted = png(4, 4, 8, 6, [bytes(c for x in range(4) for c in rgba4x4_pixel(x, y)) for y in range(4)],
                 chunk(b"tEXt", b"Comment\x00made for the tests"))
    files.update({
        # The same pixels interlaced, and more colour types for the comparison
        # with the previous decoder: grey at 1 and 4 bits, grey with alpha,
        # RGB with a transparent colour, a palette with alphas.
        "rgba4x4_interlaced.png": (
            b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 1)) +
            chunk(b"IDAT", zlib.compress(adam7(4, 4, lambda x, y: bytes(rgba4x4_pixel(x, y))))) +
            chunk(b"IEND", b"")),
        "grey1bit8x2.png": png(8, 2, 1, 0, [bytes([0b10110010]), bytes([0b01001101])]),
        "grey4bit2x2.png": png(2, 2, 4, 0, [bytes([0x3C]), bytes([0xF0])]),
        "greyalpha2x1.png": png(2, 1, 8, 4, [bytes([0x40, 0x80, 0xC0, 0xFF])]),
        "rgb_trns2x1.png": png(2, 1, 8, 2, [bytes([10, 20, 30, 40, 50, 60])],
                               chunk(b"tRNS", struct.pack(">HHH", 10, 20, 30))),
        "palette_trns3x1.png": png(3, 1, 8, 3, [bytes([0, 1, 2])],
                                   chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) +
                                   chunk(b"tRNS", bytes([0, 128]))),
        # Damaged: a CRC off by one bit (the image data's, the header's, a
        # text chunk's), the image data's Adler-32 wrong with a right CRC, and
        # the compressed data cut short inside a whole chunk.
        "bad_crc_idat.png": with_crc_flipped(good, b"IDAT"),
        "bad_crc_ihdr.png": with_crc_flipped(good, b"IHDR"),
        "bad_crc_text.png": with_crc_flipped(texted, b"tEXt"),
        "bad_adler.png": with_chunk_data(good, b"IDAT", lambda d: d[:-4] + bytes([d[-4] ^ 0x40]) + d[-3:], True),
        "truncated_idat.png": with_chunk_data(good, b"IDAT", lambda d: d[:len(d) // 2], True),
    })
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the crafted seeds and reproducers of the fuzz corpora (tests/corpus/).

Run from the project root: tools/make_fuzz_seeds.py. Everything here is made
from the project's own files or drawn from a few numbers:

- font/tiny.ttf: a small TrueType font of the project's own ("Gx Test Sans"),
  a square for each of A-Z and a-z, an empty space; a cheap seed.
- font/font-empty-glyphs.ttf: tiny.ttf with every glyph's outline gone (its
  location table all zeros): it opens and would draw nothing.
- font/font-no-letters.ttf: tiny.ttf whose character map holds only digits.
- font/font-bitmaps-only.ttf: tiny.ttf's letters as bitmaps of one 16-pixel
  size and no outlines ("Gx Bitmap Sans"), as a colour emoji font is made.
- font/font-weight-thin.ttf, font-weight-extrabold.ttf,
  font-weight-regular.ttf: three weights of "Gx Weights", the extra two named
  as families name them (typographic family and style, weight class).
- ogg/ogg-rate-max.bin: gx.ogg whose header gives 0xFFFFFFFF frames per second.
- ogg/ogg-six-channels.bin: gx.ogg whose header gives six channels.
- ogg/ogg-headers-only.bin: the header pages of gx.ogg alone: no audio.
- ogg/ogg-short.bin: gx.ogg whose last page gives a position 50 000 frames
  past its end, so the stream decodes to fewer frames than it claims.
- ogg/ogg-track-granule-goes-down.bin: the tutorial's vocal track (a track
  kept encoded) whose last page gives a position a second before the page
  before it: its header is 4.9 s short of what plays.
- ogg/ogg-track-short.bin: the same track whose last page gives a position
  3 s past its end: it holds 3 s less than its header says.
- png/png-truncated.bin: button.png cut after its first data chunk starts.
- merge/xml/merge-xml-keyed-items-4MiB.bin: the title logo's atlas and a
  merge file at the 4 MiB cap of keyed items, each naming its own frame (the
  first six the logo's), split at the NUL as the merge fuzz target reads them.
- merge/xml/merge-xml-many-children-1MiB.bin: the same atlas and one key-less
  merge element with a 1 MiB list of frames.
- merge/xml/append-xml-doctype.bin, append-xml-nest-600.bin,
  append-xml-entities.bin: the title prompt's atlas and a mod append that
  would break it: a document type declaration, 600 levels of nesting, and
  entities that expand to a billion characters.
"""
import os
import struct

CORPUS = os.path.join("tests", "corpus")
SOUNDS = os.path.join("assets", "engine", "gx", "sounds")
IMAGES = os.path.join("assets", "engine", "gx", "images")


# --- TrueType ---------------------------------------------------------------

UNITS = 1000
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [chr(c) for c in range(ord("a"), ord("z") + 1)]


def square_glyph():
    # One contour of four on-curve points, coordinates as 16-bit deltas.
    xs, ys = [100, 500, 500, 100], [0, 0, 700, 700]
    data = struct.pack(">hhhhh", 1, 100, 0, 500, 700)
    data += struct.pack(">H", 3) + struct.pack(">H", 0)  # end point, no instructions
    data += bytes([0x01] * 4)
    px = py = 0
    for x in xs:
        data += struct.pack(">h", x - px)
        px = x
    for y in ys:
        data += struct.pack(">h", y - py)
        py = y
    return data + b"\0" * (-len(data) % 4)


def cmap_format4(ranges):
    # ranges: (first code, last code, first glyph); the closing 0xFFFF segment is added.
    segs = ranges + [(0xFFFF, 0xFFFF, None)]
    n = len(segs)
    ends = b"".join(struct.pack(">H", last) for _, last, _ in segs)
    starts = b"".join(struct.pack(">H", first) for first, _, _ in segs)
    deltas = b"".join(struct.pack(">h", 1 if g is None else ((g - first + 0x8000) % 0x10000) - 0x8000)
                      for first, _, g in segs)
    offsets = b"\0\0" * n
    search = 2 * (1 << (n.bit_length() - 1))
    body = struct.pack(">HHHH", 2 * n, search, (n.bit_length() - 1), 2 * n - search)
    body += ends + b"\0\0" + starts + deltas + offsets
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def name_table(family, style=None):
    # With a style other than Regular the names are a family's extra weight's:
    # the legacy family "<family> <style>", the typographic family and style.
    names = [(1, family), (2, "Regular"), (4, family), (6, family.replace(" ", ""))]
    if style:
        names = [(1, family + " " + style), (2, "Regular"), (4, family + " " + style),
                 (6, (family + "-" + style).replace(" ", "")), (16, family), (17, style)]
    records, strings = [], b""
    for name_id, text in names:
        encoded = text.encode("utf-16-be")
        records.append(struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings)))
        strings += encoded
    return struct.pack(">HHH", 0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings


def os2_table(weight):
    # Version 4, the weight class as given; fsSelection: Regular only at 400.
    return struct.pack(">HhHHH10hh10s4I4sHHHhhhHHIIhhHHH", 4, 600, weight, 5, 0, *([0] * 10), 0, b"\0" * 10,
                       0, 0, 0, 0, b"GXGX", 0x40 if weight == 400 else 0, 0x20, 0x7A, 800, -200, 0, 800, 200,
                       1, 0, 500, 700, 0, 0x20, 1)


def sbit_tables(ppem, first, last):
    # One strike of ppem pixels, glyphs first..last each an 8 x 8 square
    # (EBLC index format 1, EBDT image format 1: small metrics, byte-aligned).
    image = struct.pack(">BBbbB", 8, 8, 1, 8, 10) + b"\xff" * 8
    count = last - first + 1
    ebdt = struct.pack(">I", 0x00020000) + image * count
    offsets = b"".join(struct.pack(">I", k * len(image)) for k in range(count + 1))
    subtable = struct.pack(">HHI", 1, 1, 4) + offsets
    array = struct.pack(">HHI", first, last, 8)
    line = struct.pack(">12b", ppem - 3, -3, 10, 1, 0, 0, 0, 0, ppem - 3, -3, 0, 0)
    size = struct.pack(">IIII", 8 + 48, len(array) + len(subtable), 1, 0) + line + line
    size += struct.pack(">HHBBBb", first, last, ppem, ppem, 1, 1)
    eblc = struct.pack(">HHI", 2, 0, 1) + size + array + subtable
    return {b"EBLC": eblc, b"EBDT": ebdt}


def font(cmap_ranges, glyphs, empty_outlines=False, family="Gx Test Sans", style=None, weight=None, bitmaps=None):
    num = len(glyphs)
    glyf, loca = b"", []
    for g in glyphs:
        loca.append(len(glyf))
        glyf += g
    loca.append(len(glyf))
    if empty_outlines:
        loca = [0] * len(loca)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS, 0, 0,
                             0, 0, 600, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">Ihhh" + "Hhhhhhh" + "hhhh" + "hH", 0x00010000, 800, -200, 0, 600, 0, 0, 600, 1, 0, 0,
                             0, 0, 0, 0, 0, num),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, num, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"cmap": cmap_format4(cmap_ranges),
        b"hmtx": b"".join(struct.pack(">Hh", 600, 100) for _ in range(num)),
        b"loca": b"".join(struct.pack(">H", o // 2) for o in loca),
        b"glyf": glyf,
        b"name": name_table(family, style),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    if weight is not None:
        tables[b"OS/2"] = os2_table(weight)
    if bitmaps is not None:
        # Bitmaps only: no outlines at all.
        del tables[b"glyf"], tables[b"loca"]
        tables.update(bitmaps)
    tags = sorted(tables)
    n = len(tags)
    search = 16 * (1 << (n.bit_length() - 1))
    out = struct.pack(">IHHHH", 0x00010000, n, search, n.bit_length() - 1, 16 * n - search)
    offset = 12 + 16 * n
    directory, data = b"", b""
    for tag in tags:
        t = tables[tag]
        padded = t + b"\0" * (-len(t) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        directory += struct.pack(">4sIII", tag, checksum, offset + len(data), len(t))
        data += padded
    return out + directory + data


def write_fonts():
    out = os.path.join(CORPUS, "font")
    os.makedirs(out, exist_ok=True)
    # Glyph 0 notdef, 1 space (no outline), 2..53 the letters.
    glyphs = [square_glyph(), b""] + [square_glyph() for _ in LETTERS]
    letters = [(0x20, 0x20, 1), (ord("A"), ord("Z"), 2), (ord("a"), ord("z"), 28)]
    with open(os.path.join(out, "tiny.ttf"), "wb") as f:
        f.write(font(letters, glyphs))
    with open(os.path.join(out, "font-empty-glyphs.ttf"), "wb") as f:
        f.write(font(letters, glyphs, empty_outlines=True))
    with open(os.path.join(out, "font-no-letters.ttf"), "wb") as f:
        f.write(font([(ord("0"), ord("9"), 2)], glyphs[:12]))
    # A face of bitmaps at one size only, as colour emoji fonts are: it has
    # every letter, at 16 pixels, and nothing to draw at any other size.
    with open(os.path.join(out, "font-bitmaps-only.ttf"), "wb") as f:
        f.write(font(letters, glyphs, family="Gx Bitmap Sans", bitmaps=sbit_tables(16, 2, 53)))
    # Three weights of one family, the extra ones named as such families
    # name them (a legacy family "Gx Weights Thin", the typographic family
    # "Gx Weights" and style "Thin").
    for style, weight in [("Thin", 100), ("ExtraBold", 800), (None, 400)]:
        name = "font-weight-%s.ttf" % (style or "Regular").lower()
        with open(os.path.join(out, name), "wb") as f:
            f.write(font(letters, glyphs, family="Gx Weights", style=style, weight=weight))


# --- Ogg --------------------------------------------------------------------

def crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if r & 0x80000000 else (r << 1) & 0xFFFFFFFF
        table.append(r)
    return table


CRC = crc_table()


def with_checksum(page):
    page[22:26] = b"\0\0\0\0"
    c = 0
    for b in bytes(page):
        c = ((c << 8) & 0xFFFFFFFF) ^ CRC[((c >> 24) & 0xFF) ^ b]
    page[22:26] = struct.pack("<I", c)
    return page


def pages(data):
    out, i = [], 0
    while i < len(data):
        nseg = data[i + 26]
        size = 27 + nseg + sum(data[i + 27:i + 27 + nseg])
        out.append(bytearray(data[i:i + size]))
        i += size
    return out


def granule(page):
    return struct.unpack("<q", bytes(page[6:14]))[0]


def write_oggs():
    out = os.path.join(CORPUS, "ogg")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(SOUNDS, "gx.ogg"), "rb") as f:
        original = pages(f.read())
    ident = 27 + original[0][26]  # the identification packet starts the first page

    def save(name, plist):
        with open(os.path.join(out, name), "wb") as f:
            f.write(b"".join(bytes(p) for p in plist))

    def copy():
        return [bytearray(p) for p in original]

    q = copy()
    q[0][ident + 12:ident + 16] = b"\xff\xff\xff\xff"
    save("ogg-rate-max.bin", [with_checksum(q[0])] + q[1:])
    q = copy()
    q[0][ident + 11] = 6
    save("ogg-six-channels.bin", [with_checksum(q[0])] + q[1:])
    q = [p for p in copy() if granule(p) == 0]
    q[-1][5] |= 4  # end of stream
    save("ogg-headers-only.bin", q[:-1] + [with_checksum(q[-1])])
    q = copy()
    q[-1][6:14] = struct.pack("<q", granule(q[-1]) + 50000)
    save("ogg-short.bin", q[:-1] + [with_checksum(q[-1])])

    with open(os.path.join("assets", "songs", "tutorial", "Voices.ogg"), "rb") as f:
        track = pages(f.read())
    second = 44100
    for name, position in (("ogg-track-granule-goes-down.bin", granule(track[-2]) - second),
                           ("ogg-track-short.bin", granule(track[-1]) + 3 * second)):
        q = [bytearray(p) for p in track]
        q[-1][6:14] = struct.pack("<q", position)
        save(name, q[:-1] + [with_checksum(q[-1])])


# --- PNG --------------------------------------------------------------------

def write_pngs():
    out = os.path.join(CORPUS, "png")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(IMAGES, "ui", "button.png"), "rb") as f:
        data = f.read()
    cut = data.find(b"IDAT") + 40
    with open(os.path.join(out, "png-truncated.bin"), "wb") as f:
        f.write(data[:cut])


# --- XML merges -------------------------------------------------------------

def write_merges():
    out = os.path.join(CORPUS, "merge", "xml")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join("assets", "images", "MarloLogoBumpin.xml"), "rb") as f:
        base = f.read()
    def filled(head, item, limit):
        # head, then item(i) for i = 0, 1, ... while under limit bytes, then the close.
        parts, i = [head], 0
        size = len(head)
        while size < limit - 100:
            parts.append(item(i))
            size += len(parts[-1])
            i += 1
        return b"".join(parts) + b"</TextureAtlas>\n"

    def keyed(i):
        name = b"logo bumpin%04d" % i if i < 6 else b"item%d" % (100000 + i)
        return b'<SubTexture name="%s" x="1"><merge key="name" name="%s"/></SubTexture>\n' % (name, name)

    with open(os.path.join(out, "merge-xml-keyed-items-4MiB.bin"), "wb") as f:
        f.write(base + b"\0" + filled(b"<TextureAtlas>\n", keyed, 4 << 20))
    with open(os.path.join(out, "merge-xml-many-children-1MiB.bin"), "wb") as f:
        f.write(base + b"\0" + filled(b"<TextureAtlas><merge/>\n",
                                      lambda i: b'<SubTexture name="item%d" x="1" y="2"/>\n' % (100000 + i), 1 << 20))

    with open(os.path.join("assets", "images", "titleEnter.xml"), "rb") as f:
        prompt = f.read()
    frame = b'<SubTexture name="Press Enter to Begin0000" x="0" y="0" width="1160" height="100"/>'
    appends = {
        "append-xml-doctype.bin": b'<?xml version="1.0"?>\n<!DOCTYPE data SYSTEM "data.dtd">\n<data>' + frame + b"</data>\n",
        "append-xml-nest-600.bin": b"<data>" + b"<a>" * 600 + frame + b"</a>" * 600 + b"</data>\n",
        "append-xml-entities.bin": b'<?xml version="1.0"?>\n<!DOCTYPE data [\n<!ENTITY e0 "lol">\n' +
            b"".join(b'<!ENTITY e%d "%s">\n' % (k, b"&e%d;" % (k - 1) * 10) for k in range(1, 10)) +
            b']>\n<data><SubTexture name="&e9;" x="0" y="0" width="1" height="1"/></data>\n',
    }
    for name, text in appends.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(prompt + b"\0" + text)


if __name__ == "__main__":
    write_fonts()
    write_oggs()
    write_pngs()
    write_merges()

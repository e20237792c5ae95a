"""Songs (tracks and charts), dialogue files, the text lists, the fonts, the
placeholder video and the mod folder."""
import json
import os
import shutil
import struct
import subprocess

from . import audio, mod_files, scripted, songs

DEJAVU = "/usr/share/fonts/truetype/dejavu"
DEJAVU_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"

DIALOGUE = {
    "rarezivud": [":ferris:Oh, you made it. I was starting to think the paper would blow away first.",
                  ":bf:Beep!", ":ferris:Cute. Let's see if your rhythm is as sharp as your cap.", ":none:...",
                  ":bf:Bop bop!"],
    "conflict": [":ferris:Round two. I sharpened my pencils.", ":bf:Beep bop?", ":fade:...",
                 ":halden:Ferris, careful. Something is scribbling over the page.",
                 ":ferris:Just a smudge. Sing!", ":bf:Skee-bop!"],
    "dorizezoziduz": [":marlo1:So you're the one humming in my notebook.", ":bf:Bep.",
                      ":marlo2:Let's turn it up.", ":bghide:...", ":marlo3:All the way.", ":bf:Beep!"],
    "senpai": [":dad:Hey, new kid. You sing?", ":bf:Beep bop!", ":dad:Show me after class."],
    "roses": [":dad:Not this again.", ":bf:Bop?", ":dad:Fine. One more song and then I'm done."],
    "thorns": [":dad:You can't leave.", ":bf:Beep...", ":dad:Sing with me. Forever."],
}

LISTS = {
    "characterList": ["bf", "bf-X", "bf-car", "bf-christmas", "bf-pixel", "marlo", "marloX", "ferris", "dad",
                      "gf", "mom", "mom-car", "monster", "monster-christmas", "parents-christmas", "rook",
                      "senpai", "senpai-angry", "spirit", "spooky"],
    "gfVersionList": ["gf", "gf-car", "gf-christmas", "gf-pixel", "no-gf"],
    "stageList": ["stage", "halloween", "philly", "limo", "mall", "mallEvil", "school", "schoolEvil", "split",
                  "splitStatic", "splitX"],
    "noteStyleList": ["normal", "pixel", "normalX"],
}

INTRO_TEXT = ["shoutouts to the paper--for holding still", "four arrows--zero excuses",
              "beep bop--skee bop", "tempo is a feeling--and also a number", "press enter--you know you want to",
              "the train is late--the beat is not", "sing it loud--sing it left"]


def song_files(reg, plan):
    f = plan.folder
    reg.file("track", "songs", "assets/songs/%s/Inst.ogg" % f, "PlayState startSong",
             lambda p: audio.write_ogg(p, songs.render_inst(plan), "inst:" + f), song=plan.name)
    reg.file("track", "songs", "assets/songs/%s/Voices.ogg" % f, "PlayState generateSong",
             lambda p: audio.write_ogg(p, songs.render_voices(plan), "voices:" + f), song=plan.name)
    for suffix, grid in songs.DIFFICULTIES:
        text = songs.chart(plan, grid)
        reg.file(
            "chart", "default", "assets/data/%s/%s%s.json" % (f, f, suffix), "Song.loadFromJson",
            lambda p, t=text: write_text(p, t), song=plan.name,
            difficulty=suffix)


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def data(reg, plans):
    for plan in plans:
        song_files(reg, plan)
    for folder, lines in DIALOGUE.items():
        reg.data("default", "%s/%sDialogue" % (folder, folder), "PlayState dialogue", "\n".join(lines) + "\n",
                 level="week1" if folder not in ("senpai", "roses", "thorns") else "week6")
    rows = ["%s:%s:%d" % (p.name, p.p2, p.week) for p in plans]
    reg.data("default", "freeplaySonglist", "FreeplayState", "\n".join(rows) + "\n")
    for key, items in LISTS.items():
        reg.data("default", key, "ChartingState", "\n".join(items) + "\n")
    # No line ending after the last line: the title reads each "\n" as the
    # start of one more line, and picks one line at random.
    reg.data("default", "introText", "TitleState", "\n".join(INTRO_TEXT))


def _sum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def compact_font(source, path, scale, ascent, descent):
    """Copies a TrueType font with its glyphs drawn at scale of a size and
    its lines ascent + descent ems tall (of the size asked for): the bars at
    the screen's bottom edge set one or two 16-px lines in the last 34 px."""
    with open(source, "rb") as f:
        font = bytearray(f.read())
    count = struct.unpack_from(">H", font, 4)[0]
    tables = {}
    for i in range(count):
        at = 12 + 16 * i
        tag, _, offset, length = struct.unpack_from(">4sIII", font, at)
        tables[tag] = (at, offset, length)
    head, hhea = tables[b"head"][1], tables[b"hhea"][1]
    em = round(struct.unpack_from(">H", font, head + 18)[0] / scale)
    struct.pack_into(">H", font, head + 18, em)
    struct.pack_into(">hhh", font, hhea + 4, round(ascent * em), -round(descent * em), 0)
    struct.pack_into(">I", font, head + 8, 0)
    for tag in (b"head", b"hhea"):
        at, offset, length = tables[tag]
        struct.pack_into(">I", font, at + 4, _sum(bytes(font[offset:offset + length])))
    struct.pack_into(">I", font, head + 8, (0xB1B0AFBA - _sum(bytes(font))) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(font)


def fonts(reg):
    reg.file("font", "default", "assets/fonts/vcr.ttf", "Font registration",
             lambda p: compact_font(os.path.join(DEJAVU, "DejaVuSansMono.ttf"), p, 0.84, 0.7, 0.24),
             family="VCR OSD Mono", source="DejaVuSansMono.ttf")
    reg.file("font", "default", "assets/fonts/pixel.otf", "Font registration",
             lambda p: shutil.copyfile(os.path.join(DEJAVU, "DejaVuSans-Bold.ttf"), p),
             family="Pixel Arial 11 Bold", source="DejaVuSans-Bold.ttf")
    reg.file("licence", "default", "assets/fonts/LICENSE-DejaVu", "fonts",
             lambda p: shutil.copyfile(DEJAVU_LICENCE, p))


def video(reg):
    def write(path):
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=black:s=64x36:r=10:d=1",
                        "-c:v", "libvpx", "-b:v", "20k", "-threads", "1", "-an", "-map_metadata", "-1",
                        "-fflags", "+bitexact", "-flags:v", "+bitexact", path], check=True)
    reg.file("video", "default", "assets/videos/daWeirdVid/dontDelete.webm", "WebmHandler", write)


def mod(reg):
    meta = {"title": "Intro Mod", "description": "The game's own mod folder: it shows how merge and append files change the game's texts.",
            "author": "the game", "api_version": "0.1.0", "mod_version": "1.0.0", "license": "",
            "license_ref": "", "metadata": {}}
    reg.file("mod", "mod", "mods/introMod/_modkit_meta.json", "Modkit",
             lambda p: write_text(p, json.dumps(meta, indent=2, sort_keys=True) + "\n"))

    def icon(path):
        from . import draw
        surf = draw.surface(32, 32)
        ctx = draw.context(surf)
        scenery_arrow(ctx)
        surf.write_to_png(path)
    reg.file("mod", "mod", "mods/introMod/_modkit_icon.png", "Modkit", icon)
    mod_files.build(reg, write_text)


def scenery_arrow(ctx):
    from . import scenery
    from .draw import rgb
    scenery.arrow(ctx, 16, 16, 26, "UP", rgb("#12fa05"), line=2)


def build(reg):
    plans = songs.plans()
    data(reg, plans)
    fonts(reg)
    video(reg)
    scripted.build(reg)
    mod(reg)
    return plans

"""Notes and strums, the heads-up display, menus, title and loading
screens, the alternative pause screen, the dialogue boxes and portraits, and
the sprite font."""
import math

import cairo

from . import draw, scenery
from .atlas import Atlas
from .draw import rgb
from .make_stages import frames
from .poses import Pose, dance_pose_by_index, pose_for

NOTE_COLOURS = {"purple": "#c24b99", "blue": "#00ffff", "green": "#12fa05", "red": "#f9393f"}
LANE_DIR = {"purple": "LEFT", "blue": "DOWN", "green": "UP", "red": "RIGHT"}
DIR_COLOUR = {"LEFT": "purple", "DOWN": "blue", "UP": "green", "RIGHT": "red"}
GREY = "#87a3ad"


def standing(w, h, look, poses, floor):
    """paint(ctx, pose) of a figure standing whole in a w x h frame on a flat
    disc of the colour floor (r, g, b, a): draw.figure puts the soles below
    the frame's bottom edge, so the figure and its disc are lifted (and
    shrunk about their feet only when the head would then leave the frame)
    by one amount for all these poses, the disc's bottom 3 px above the edge
    and the highest ink at least 2 px below the top."""
    from .make_characters import reach
    boxes = [reach(lambda ctx, p=p: draw.figure(ctx, w, h, look, p), w, h, False) for p in poses]
    top, soles = min(b[1] for b in boxes), max(b[3] for b in boxes)
    u = h * look.get("height", 0.9) / 10.0
    disc_y, disc_rx, disc_ry = soles - u * 0.2, u * 2.0, u * 0.4
    bottom = disc_y + disc_ry
    scale = min(1.0, (h - 5) / (bottom - top))

    def paint(ctx, pose):
        ctx.save()
        ctx.translate(w / 2, h - 3)
        ctx.scale(scale, scale)
        ctx.translate(-w / 2, -bottom)
        ctx.save()
        ctx.translate(w / 2, disc_y)
        ctx.scale(disc_rx, disc_ry)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(*floor)
        ctx.fill()
        draw.figure(ctx, w, h, look, pose)
        ctx.restore()
    return paint


def note_atlas(key, tone):
    size = 154
    a = Atlas(key)

    def arrow(direction, colour, glow=0.0, scale=1.0):
        def paint(ctx, i):
            c = draw.mix(rgb(colour), (1, 1, 1), glow * (1 - i / 4))
            scenery.arrow(ctx, size / 2, size / 2, size * 0.8 * scale, direction, draw.mix(c, rgb(tone), 0.15))
        return paint

    def hold(colour, end):
        def paint(ctx, i):
            ctx.rectangle(12, 0, 26, 44 if end else 44)
            if end:
                draw.rounded_rect(ctx, 12, 0, 26, 40, 12)
            ctx.set_source_rgb(*rgb(colour))
            ctx.fill()
        return paint

    for colour in ("purple", "blue", "green", "red"):
        d = LANE_DIR[colour]
        a.add_prefix(colour + " instance 1", 1, size, size, lambda i, c=colour: ("scroll", c),
                     arrow(d, NOTE_COLOURS[colour]))
        end = "pruple end hold instance 1" if colour == "purple" else colour + " hold end instance 1"
        a.add_prefix(end, 1, 50, 44, lambda i, c=colour: ("end", c), hold(NOTE_COLOURS[colour], True))
        a.add_prefix(colour + " hold piece instance 1", 1, 50, 44, lambda i, c=colour: ("piece", c),
                     hold(NOTE_COLOURS[colour], False))
    # the static targets as the strums read them: lane 0 (left) takes 1, lane 1 (down) 2, lane 2 (up) 4,
    # lane 3 (right) 3
    for n, d in ((1, "LEFT"), (2, "DOWN"), (3, "RIGHT"), (4, "UP")):
        a.add_prefix("arrow static instance %d" % n, 1, size, size, lambda i, d=d: ("static", d), arrow(d, GREY))
    for d in ("LEFT", "DOWN", "UP", "RIGHT"):
        a.add_prefix("arrow" + d, 1, size, size, lambda i, d=d: ("static", d), arrow(d, GREY))
        low = d.lower()
        col = NOTE_COLOURS[DIR_COLOUR[d]]
        a.add_prefix(low + " press instance 1", 4, size, size, lambda i, d=d: ("press", d, i),
                     lambda ctx, i, d=d, c=col: scenery.arrow(ctx, size / 2, size / 2, size * (0.72 + 0.02 * i),
                                                             d, draw.mix(rgb(c), rgb(GREY), 0.6)))
        a.add_prefix(low + " confirm instance 1", 4, size, size, lambda i, d=d: ("confirm", d, i),
                     arrow(d, col, glow=1.0, scale=1.05))
    return a


def note_rows(atlas_key):
    rows = []
    for anim, prefix in (("greenScroll", "green instance 1"), ("redScroll", "red instance 1"),
                         ("blueScroll", "blue instance 1"), ("purpleScroll", "purple instance 1"),
                         ("purpleholdend", "pruple end hold instance 1"),
                         ("greenholdend", "green hold end instance 1"), ("redholdend", "red hold end instance 1"),
                         ("blueholdend", "blue hold end instance 1"),
                         ("purplehold", "purple hold piece instance 1"),
                         ("greenhold", "green hold piece instance 1"), ("redhold", "red hold piece instance 1"),
                         ("bluehold", "blue hold piece instance 1")):
        rows.append((anim, prefix, None))
    for n in (1, 2, 3, 4):
        rows.append(("static", "arrow static instance %d" % n, None))
    for d in ("left", "down", "up", "right"):
        rows.append(("pressed", d + " press instance 1", None))
        rows.append(("confirm", d + " confirm instance 1", None))
    for d in ("LEFT", "DOWN", "UP", "RIGHT"):
        rows.append(("static", "arrow" + d, None))
        rows.append(("pressed", d.lower() + " press", None))
        rows.append(("confirm", d.lower() + " confirm", None))
    return rows


def notes(reg):
    reg.atlas("shared", note_atlas("NOTE_assets", "#ffffff"), "Note and strum arrows", note_rows("NOTE_assets"),
              lookup=None, level="week1")
    reg.atlas("shared", note_atlas("NOTE_assetsX", "#400010"), "Note and strum arrows", note_rows("NOTE_assetsX"),
              lookup=None, level="week1")
    order = ["purple", "blue", "green", "red"]

    def cell(ctx, i):
        row, col = divmod(i, 4)
        colour = order[col]
        d = LANE_DIR[colour]
        fill = {0: rgb(GREY), 1: rgb(NOTE_COLOURS[colour]), 2: draw.mix(rgb(NOTE_COLOURS[colour]), rgb(GREY), 0.6),
                3: draw.mix(rgb(NOTE_COLOURS[colour]), (1, 1, 1), 0.5), 4: rgb(NOTE_COLOURS[colour])}[row]
        scenery.arrow(ctx, 8.5, 8.5, 14, d, fill, line=1)

    reg.grid("week6", "weeb/pixelUI/arrows-pixels", "Note and strum arrows", (17, 17), 4, 20, cell,
             lookup="week6", level="week6", pixel=True)

    def end_cell(ctx, i):
        row, col = divmod(i, 4)
        ctx.rectangle(1, 0, 5, 6 if row == 0 else 4)
        ctx.set_source_rgb(*rgb(NOTE_COLOURS[order[col]]))
        ctx.fill()

    reg.grid("week6", "weeb/pixelUI/arrowEnds", "Note", (7, 6), 4, 8, end_cell, lookup="week6", level="week6",
             pixel=True)


ICON_ORDER = [  # cell pairs: normal, losing
    ("player", 0), ("spookyKids", 2), ("rook", 4), ("mom", 6), ("dad", 8), ("player", 10), ("dad", 12),
    ("player", 14), ("girl", 16), ("parents", 17), ("monster", 19), ("player", 21), ("senpai", 22),
    ("spirit", 23), ("ferris", 24), ("marlo", 26), ("marloX", 28)]


ICON_INK_HEIGHT = 100


def icons(reg):
    from .characters import LOOK
    cells = {}
    for look, start in ICON_ORDER:
        cells[start] = (look, False)
        cells[start + 1] = cells.get(start + 1, (look, True))
    cells[16] = ("girl", False)
    cells[17], cells[18] = ("parents", False), ("parents", True)
    cells[21], cells[22], cells[23] = ("player", False), ("senpai", False), ("spirit", False)
    cells[8], cells[9] = ("ferris", False), ("ferris", True)   # a helmeted stand-in face of our own
    cells[10], cells[11] = ("speaker", False), ("speaker", True)

    def paint(ctx, i):
        look, losing = cells.get(i, ("player", False))
        lk = dict(LOOK[look])
        if lk.get("skin") is None:
            lk = dict(LOOK["girl"], top="#3b3b44")
        lk["height"] = 2.6
        lk.pop("seat", None)
        pose = Pose(eyes="closed" if losing else "open", mouth=0.6 if losing else 0.0,
                    tint="miss" if losing else None)
        ctx.save()
        # head and shoulders in the cell's upper 100 px: the icons sit with their middle on the health bar,
        # and the score line's ink begins 33 px below the bar's top, 4 px under theirs
        ctx.rectangle(0, 0, 150, ICON_INK_HEIGHT)
        ctx.clip()
        ctx.translate(75, 3)  # the spikiest hair 2 px below the cell's top
        ctx.scale(0.7, 0.7)
        ctx.translate(-75, 150 * 1.6)
        draw.figure(ctx, 150, 150, lk, pose)
        ctx.restore()

    reg.grid("default", "iconGrid", "HealthIcon", (150, 150), 10, 30, paint, lookup=None, level=None)


def word_image(reg, lib, key, w, h, word, colour, reader, level, pixel=False, size=None, lookup=None):
    def paint(ctx):
        draw.text(ctx, word, w / 2, h * 0.72, size or h * 0.6, rgb(colour), align="center",
                  outline_width=max(1.0, (size or h * 0.6) / 7), max_width=w * 0.92)
    reg.image(lib, key, reader, w, h, paint, lookup=lookup, level=level, pixel=pixel)


def hud(reg):
    def bar(ctx):
        ctx.set_source_rgb(0, 0, 0)
        ctx.paint()
        ctx.rectangle(2, 2, 597, 15)
        ctx.set_source_rgb(0.25, 0.25, 0.28)
        ctx.fill()

    reg.image("shared", "healthBar", "PlayState heads-up display", 601, 19, bar, level="week1")
    for key, word, colour in (("ready", "READY?", "#f0e040"), ("set", "SET", "#40c0f0"), ("go", "GO!", "#60f060")):
        word_image(reg, "shared", key, 560, 220, word, colour, "PlayState countdown", "week1")
    for key, word, colour in (("ready-pixel", "READY", "#f0e040"), ("set-pixel", "SET", "#40c0f0"),
                              ("date-pixel", "DATE!", "#f080c0")):
        word_image(reg, "week6", "weeb/pixelUI/" + key, 100, 36, word, colour, "PlayState countdown", "week6",
                   pixel=True)
    ratings = (("sick", "SICK!!", "#40f0f0"), ("good", "GOOD!", "#60e060"), ("bad", "BAD", "#f06060"),
               ("shit", "SHIT", "#a05030"), ("combo", "COMBO", "#f0f0f0"))
    for key, word, colour in ratings:
        word_image(reg, "shared", key, 400, 150, word, colour, "PlayState popUpScore", "week1")
        word_image(reg, "week6", "weeb/pixelUI/%s-pixel" % key, 70, 26, word, colour, "PlayState popUpScore",
                   "week6", pixel=True)
    for n in range(10):
        word_image(reg, "shared", "num%d" % n, 90, 120, str(n), "#f8f8f8", "PlayState popUpScore", "week1",
                   size=110)
        word_image(reg, "week6", "weeb/pixelUI/num%d-pixel" % n, 14, 16, str(n), "#f8f8f8",
                   "PlayState popUpScore", "week6", pixel=True, size=14)


def logo(ctx, w, h, title, sub, t):
    s = 1 + 0.06 * math.sin(t * math.pi)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(s, s)
    ctx.translate(-w / 2, -h / 2)
    # the title screen draws the logo at 90 % with its frame's corner 100 px above and left of the screen's:
    # the badge keeps 150 px off the frame's sides and 130 px off its top, bumped or not
    draw.rounded_rect(ctx, w * 0.17, h * 0.22, w * 0.66, h * 0.56, 40)
    draw.fill_stroke(ctx, rgb("#3a9a58"), 10)
    draw.text(ctx, title, w / 2, h * 0.53, h * 0.2, rgb("#f8f0a0"), align="center", outline_width=8,
              max_width=w * 0.62)
    draw.text(ctx, sub, w / 2, h * 0.69, h * 0.08, rgb("#ffffff"), align="center", outline_width=4,
              max_width=w * 0.62)
    ctx.restore()


WORD_WIDTH = {"EASY": 170, "NORMAL": 218, "HARD": 170}


def menus(reg):
    r = "TitleState"
    logo_atlas = frames("MarloLogoBumpin", [("logo bumpin", 6, 900, 600, lambda ctx, i: logo(
        ctx, 900, 600, "VS MARLO", "a rhythm game", i / 5), lambda i: i)])
    reg.atlas("default", logo_atlas, r, [("bump", "logo bumpin", None)])
    load_logo = frames("logoBumpin", [("logo bumpin", 6, 900, 600, lambda ctx, i: logo(
        ctx, 900, 600, "VS MARLO", "loading", i / 5), lambda i: i)])
    reg.atlas("default", load_logo, "LoadingState", [("bump", "logo bumpin", None)])
    from .characters import LOOK
    ferris = LOOK["ferris"]
    # the two prefixes end in digits: frame names continue them with four more; the figure stands on a dim
    # disc (the title's backdrop is black)
    title_poses = {d: [pose_for(d, k, 5) for k in range(5)] for d in ("danceLeft", "danceRight")}
    title_figure = standing(420, 560, ferris, title_poses["danceLeft"] + title_poses["danceRight"],
                            (0.55, 0.55, 0.65, 0.45))
    title = frames("titleFerris", [
        ("titleFerris move0000", 15, 420, 560, lambda ctx, i: title_figure(ctx, title_poses["danceLeft"][i // 3]),
         lambda i: i // 3),
        ("titleFerris move0001", 15, 420, 560, lambda ctx, i: title_figure(ctx, title_poses["danceRight"][i // 3]),
         lambda i: i // 3),
    ])
    reg.atlas("default", title, r, [("danceLeft", "titleFerris move0000", None),
                                    ("danceRight", "titleFerris move0001", None)])
    girl = LOOK["girl"]
    load_girl = frames("gfDanceTitle", [("gfDance", 31, 420, 460, lambda ctx, i: draw.figure(
        ctx, 420, 460, girl, dance_pose_by_index(i)), lambda i: i // 3)])
    reg.atlas("default", load_girl, "LoadingState", [("danceLeft", "gfDance", [30] + list(range(15))),
                                                     ("danceRight", "gfDance", list(range(15, 30)))])

    def enter(ctx, i, pressed):
        colour = "#ffffff" if pressed and i % 2 else ("#70f0f0" if not pressed else "#f0f070")
        draw.text(ctx, "PRESS ENTER TO BEGIN", 580, 70, 56, rgb(colour), align="center",
                  outline_width=6, max_width=1120)

    prompt = frames("titleEnter", [("Press Enter to Begin", 4, 1160, 100, lambda ctx, i: enter(
        ctx, i, False), lambda i: i % 2), ("ENTER PRESSED", 2, 1160, 100, lambda ctx, i: enter(
            ctx, i, True), lambda i: i)])
    reg.atlas("default", prompt, r, [("idle", "Press Enter to Begin", None), ("press", "ENTER PRESSED", None)])

    def badge(text, colour, h=200):
        def paint(ctx):
            draw.rounded_rect(ctx, 10, 10, 580, h - 20, 30)
            draw.fill_stroke(ctx, rgb(colour), 8)
            draw.text(ctx, text, 300, h / 2 + 25, 80, (1, 1, 1), align="center", outline_width=6, max_width=540)
        return paint

    reg.image("default", "portalia_logo", r, 600, 200, badge("PORTALIA", "#3060c0"))
    # the caching screen sets its caption half the logo's height less 425 px below the middle: a logo 300 px
    # tall keeps the caption above the bottom edge
    reg.image("default", "TolvaEngineLogo", "Caching", 600, 300, badge("TOLVA", "#c04030", 300))
    for key, colour, reader in (("menuBG", "#f8d860", "MainMenuState"), ("menuDesat", "#d0d0d0", "MainMenuState"),
                                ("menuBGBlue", "#6090f0", "FreeplayState")):
        reg.image("default", key, reader, 1286, 730, lambda ctx, c=colour: scenery.stripes(
            ctx, 1286, 730, c, "#" + "".join("%02x" % int(v * 255 * 0.9) for v in rgb(c)), 90))

    entries = []
    for name in ("story mode", "freeplay", "donate", "options"):
        for state, colour in (("basic", "#f8a020"), ("white", "#ffffff")):
            entries.append((name + " " + state, 3, 620, 150, lambda ctx, i, n=name, c=colour: draw.text(
                ctx, n.upper(), 310, 110 - 4 * (i % 2), 96, rgb(c), align="center", outline_width=8,
                max_width=590),
                lambda i: i % 2))
    reg.atlas("default", frames("BPL_main_menu_assets", entries), "MainMenuState",
              [(n.split(" basic")[0].split(" white")[0], n, None) for n, *_ in entries])

    def campaign_item(ctx, i, kind):
        if kind == "lock":
            draw.rounded_rect(ctx, 10, 40, 80, 70, 10)
            draw.fill_stroke(ctx, rgb("#d0b040"), 4)
            ctx.arc(50, 40, 24, math.pi, 2 * math.pi)
            ctx.set_line_width(10)
            ctx.set_source_rgb(*rgb("#d0b040"))
            ctx.stroke()
        elif kind in ("left", "right", "push left", "push right"):
            d = "LEFT" if kind.endswith("left") else "RIGHT"
            scenery.arrow(ctx, 28, 50, 44 if kind.startswith("push") else 48, d,
                          rgb("#f8f8f8" if kind.startswith("push") else "#f0d040"))
        else:
            # the selector draws easy and hard 20 px, normal 70 px left of its place, and the right arrow
            # 150 px right of it (the lock's width and 50): the words end before it
            ctx.save()
            ctx.scale(0.8, 1)
            draw.text(ctx, kind, 5 / 0.8, 70, 56, rgb({"EASY": "#60f060", "NORMAL": "#f0e040", "HARD": "#f04040"}[kind]),
                      outline_width=5, max_width=(WORD_WIDTH[kind] - 10) / 0.8)
            ctx.restore()

    camp = []
    for prefix, kind, w, h in (("lock", "lock", 100, 120), ("arrow left", "left", 56, 100),
                               ("arrow push left", "push left", 56, 100), ("EASY", "EASY", WORD_WIDTH["EASY"], 90),
                               ("NORMAL", "NORMAL", WORD_WIDTH["NORMAL"], 90), ("HARD", "HARD", WORD_WIDTH["HARD"], 90),
                               ("arrow right", "right", 56, 100), ("arrow push right", "push right", 56, 100)):
        camp.append((prefix, 2, w, h, lambda ctx, i, k=kind: campaign_item(ctx, i, k), lambda i: 0))
    reg.atlas("default", frames("campaign_menu_UI_assets", camp), "StoryMenuState",
              [(p.lower().replace("arrow ", "").replace(" ", ""), p, None) for p, *_ in camp])

    chars = []
    white = {"BF idle dance white": "player", "BF HEY!!": "player", "GF Dancing Beat WHITE": "girl",
             "Dad idle dance BLACK LINE": "dad", "spooky dance idle BLACK LINES": "spookyKids",
             "Rook Idle Dance": "rook", "Mom Idle BLACK LINES": "mom", "Parent Christmas Idle": "parents",
             "SENPAI idle Black Lines": "senpai"}
    # each look stands the same in all its rows (the player's idle and cheer), on a shadow in the menu's band
    shadow = (0, 0, 0, 0.18)
    figures = {}
    for look in set(white.values()):
        lk = dict(LOOK[look], top="#ffffff", legs="#ffffff", hair="#ffffff", skin="#ffffff")
        lk.pop("seat", None)
        anims = ("idle", "hey") if look == "player" else ("idle",)
        figures[look] = standing(300, 360, lk, [pose_for(a, i, 4) for a in anims for i in range(4)], shadow)
    for prefix, look in white.items():
        anim = "hey" if "HEY" in prefix else "idle"
        chars.append((prefix, 4, 300, 360, lambda ctx, i, f=figures[look], a=anim: f(ctx, pose_for(a, i, 4)),
                      lambda i: i))
    names = ["bf", "bfConfirm", "gf", "dad", "spooky", "rook", "mom", "parents-christmas", "senpai"]
    reg.atlas("default", frames("campaign_menu_UI_characters", chars), "MenuCharacter",
              [(n, p, None) for n, (p, *_rest) in zip(names, chars)])
    ferris_figure = standing(300, 400, ferris, [pose_for("idle", i, 4) for i in range(4)], shadow)
    reg.atlas("default", frames("ferrisSelec", [("ferrisSelec idle", 4, 300, 400, lambda ctx, i: ferris_figure(
        ctx, pose_for("idle", i, 4)), lambda i: i)]), "MenuCharacter",
        [("ferris", "ferrisSelec idle", None)])

    def week_title(text):
        def paint(ctx):
            draw.text(ctx, text, 240, 80, 72, rgb("#ffffff"), align="center", outline_width=6, max_width=450)
        return paint

    # the difficulty selector starts 10 px right of the first week's title, centred on the screen: a title
    # 480 px wide leaves it the 346 px it takes
    reg.image("default", "storymenu/week0", "MenuItem", 480, 110, week_title("TUTORIAL"))
    reg.image("default", "storymenu/week1", "MenuItem", 480, 110, week_title("WEEK 1"))

    reg.image("default", "pauseAlt/pauseBG", "LuteboxPause", 1280, 720, lambda ctx: scenery.checker(
        ctx, 1280, 720, "#402060", "#503070", 80))
    lol = dict(LOOK["player"])
    reg.atlas("default", frames("pauseAlt/bfLol", [("funnyThing", 6, 360, 420, lambda ctx, i: draw.figure(
        ctx, 360, 420, lol, pose_for("hey", i, 6)), lambda i: i)]), "LuteboxPause", [("lol", "funnyThing", None)])

    def button(text, colour):
        def paint(ctx, i):
            draw.rounded_rect(ctx, 6, 6, 288, 108, 24)
            draw.fill_stroke(ctx, rgb(colour), 6)
            draw.text(ctx, text, 150, 78, 44, (1, 1, 1), align="center", outline_width=4, max_width=260)
        return paint

    ui = [("bluereplay", 1, 300, 120, button("REPLAY", "#3060d0"), lambda i: 0),
          ("yellowreplay", 1, 300, 120, button("REPLAY", "#e0b020"), lambda i: 0),
          ("bluecancel", 1, 300, 120, button("CANCEL", "#3060d0"), lambda i: 0),
          ("cancelyellow", 1, 300, 120, button("CANCEL", "#e0b020"), lambda i: 0)]
    reg.atlas("default", frames("pauseAlt/pauseUI", ui), "LuteboxPause", [(p, p, None) for p, *_ in ui])


ALPHA_SYMBOLS = [("space", " "), ("exclamation point", "!"), ('"', '"'), ("#", "#"), ("$", "$"), ("%", "%"),
                 ("&", "&"), ("apostraphie", "'"), ("(", "("), (")", ")"), ("+", "+"), ("-", "-"),
                 ("period", "."), ("question mark", "?"), ("@", "@"), ("^", "^"), ("_", "_")]


def alphabet_rows():
    rows = []
    for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        rows.append((c, c + " bold", None))
    for c in "abcdefghijklmnopqrstuvwxyz":
        rows.append((c, c + " lowercase", None))
        rows.append((c.upper(), c.upper() + " capital", None))
    for c in "1234567890":
        rows.append((c, c, None))
    for prefix, c in ALPHA_SYMBOLS:
        rows.append((c, prefix, None))
    return rows


# The sprite font: each glyph's frame is as wide as its letter (the rows set
# one letter at the end of the one before) and bold rows are 44 px tall, so
# that rows of long names stay on the screen and rows 156 px apart leave room
# for the bars beneath them.
GLYPH_CONDENSE = 0.78
BOLD_GLYPH = (42, 44, 39)      # font size, frame height, baseline
LETTER_GLYPH = {False: (40, 56, 44), True: (46, 56, 46)}   # lower case, capital


def glyph_metrics(ch, size, outline):
    """The frame width of ch and the x at which its ink starts."""
    surf = draw.surface(8, 8)
    ctx = draw.context(surf)
    ctx.select_font_face(draw.FONT_SANS, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    ext = ctx.text_extents(ch)
    margin = outline / 2 + 2
    return max(12, math.ceil(ext.width * GLYPH_CONDENSE + 2 * margin)), margin - ext.x_bearing * GLYPH_CONDENSE


def alphabet(reg):
    a = Atlas("alphabet")

    def glyph(ch, bold, capital):
        size, h, base = BOLD_GLYPH if bold else LETTER_GLYPH[capital]
        outline = 4 if bold else 0
        w, x0 = glyph_metrics(ch, size, outline) if ch != " " else (20, 0)

        def paint(ctx, i):
            if ch == " ":
                return
            ctx.save()
            ctx.translate(x0, base - 2 * (i % 2))
            ctx.scale(GLYPH_CONDENSE, 1)
            ctx.select_font_face(draw.FONT_SANS, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
            ctx.set_font_size(size)
            ctx.move_to(0, 0)
            ctx.text_path(ch)
            ctx.restore()   # the outline's width the same both ways
            if bold:
                ctx.set_source_rgb(*draw.OUTLINE)
                ctx.set_line_width(outline)
                ctx.stroke_preserve()
            ctx.set_source_rgb(*((1, 1, 1) if bold else (0.05, 0.05, 0.08)))
            ctx.fill()
        return w, h, paint

    for anim, prefix, _ in alphabet_rows():
        bold = prefix.endswith(" bold")
        capital = prefix.endswith(" capital")
        ch = dict((p, c) for p, c in ALPHA_SYMBOLS).get(prefix, anim)
        if prefix.endswith(" lowercase"):
            ch = anim
        w, h, paint = glyph(ch, bold, capital)
        a.add_prefix(prefix, 3, w, h, lambda i, p=prefix: (p, i % 2), paint)
    reg.atlas("default", a, "Alphabet", alphabet_rows())


def dialogue(reg):
    # The box opens on these frames once and then loops them while it
    # shows: each is the whole box, the paper fluttering a little.
    def paper_box(ctx, i):
        bob = 2 * min(i, 4 - i)
        draw.rounded_rect(ctx, 20, 20 + bob, 1240, 260 - bob, 30)
        draw.fill_stroke(ctx, rgb("#fbf6e8"), 6)
        for k in range(1, 5):
            ctx.move_to(60, 40 + k * 50 + bob)
            ctx.line_to(1220, 40 + k * 50 + bob)
            ctx.set_source_rgba(0.3, 0.4, 0.8, 0.5)
            ctx.set_line_width(3)
            ctx.stroke()

    reg.atlas("week7", frames("paper/ferrisSpeechBox", [("speech instance", 5, 1280, 300, paper_box,
                                                          lambda i: min(i, 4 - i))]),
              "DialogueBox", [("normal", "speech instance", None), ("normalOpen", "speech instance", None)],
              lookup="week7", level="week1")

    def pixel_box(colour, border, n):
        def paint(ctx, i):
            t = min(1.0, (i + 1) / (n - 1))
            h = max(2, int(46 * t))
            ctx.rectangle(4, 50 - h, 232, h)
            ctx.set_source_rgb(*rgb(border))
            ctx.fill()
            ctx.rectangle(6, 52 - h, 228, max(1, h - 4))
            ctx.set_source_rgb(*rgb(colour))
            ctx.fill()
        return paint

    for key, prefix, colour, border, n, idx in (
            ("weeb/pixelUI/dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH", "#f8e8e0", "#a02020", 8, 4),
            ("weeb/pixelUI/dialogueBox-pixel", "Text Box Appear", "#f8f0f0", "#502848", 6, 4),
            ("weeb/pixelUI/dialogueBox-evil", "Spirit Textbox spawn", "#200818", "#e02040", 14, 11)):
        reg.atlas("week6", frames(key, [(prefix, n, 240, 56, pixel_box(colour, border, n),
                                         lambda i, n=n: min(i, n - 2))], pixel=True), "DialogueBox",
                  [("normalOpen", prefix, None), ("normal", prefix, [idx])], lookup=None, level="week6")
    from .characters import LOOK

    def portrait(look_name, w, h, pixel=False):
        from .make_characters import reach
        lk = dict(LOOK[look_name], height=2.0)
        lk.pop("seat", None)

        def bust(ctx, i=0):
            ctx.save()
            ctx.translate(0, h * 0.9)
            draw.figure(ctx, w, h, lk, Pose(mouth=0.4 * (i % 2)))
            ctx.restore()
        # the head whole: its highest ink (hair, hat) a little below the top edge; the bust is cut by the
        # bottom edge
        lower = max(1 if pixel else 2, round(h * 0.04)) - reach(bust, w, h, pixel)[1]

        def paint(ctx, i=0):
            ctx.save()
            ctx.translate(0, lower)
            bust(ctx, i)
            ctx.restore()
        return paint

    reg.image("week6", "weeb/spiritFaceForward", "DialogueBox", 100, 100, portrait("spirit", 100, 100),
              level="week6", pixel=True)
    reg.atlas("week6", frames("weeb/senpaiPortrait", [("Senpai Portrait Enter", 4, 120, 120, portrait(
        "senpai", 120, 120), lambda i: i % 2)], pixel=True), "DialogueBox",
        [("enter", "Senpai Portrait Enter", None)], level="week6")
    reg.atlas("week6", frames("weeb/bfPortrait", [("Boyfriend portrait enter", 4, 600, 600, portrait(
        "player", 600, 600), lambda i: i % 2)]), "DialogueBox", [("enter", "Boyfriend portrait enter", None)],
        level="week6")
    reg.image("week6", "weeb/pixelUI/hand_textbox", "DialogueBox", 20, 16, lambda ctx: scenery.arrow(
        ctx, 10, 8, 14, "RIGHT", rgb("#f8f8f8"), line=1), level="week6", pixel=True)
    for key, look in (("paper/portraitFerris", "ferris"), ("paper/portraitFerris2", "ferris"),
                      ("paper/PortraitMarlo", "marlo"), ("paper/PortraitMarlo2", "marlo"),
                      ("paper/PortraitMarlo3", "marloX"), ("paper/bfPortrait", "player")):
        reg.image("week7", key, "DialogueBox", 500, 500, portrait(look, 500, 500), lookup="week7", level="week1")


def build(reg):
    notes(reg)
    icons(reg)
    hud(reg)
    menus(reg)
    alphabet(reg)
    dialogue(reg)

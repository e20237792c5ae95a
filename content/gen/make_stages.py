"""Stage scenery: every image and atlas of the stage tables, the stage props
and the background dancers, each in the library its stage names."""
import math

from . import draw, scenery, seeding
from .atlas import Atlas
from .draw import rgb
from .poses import Pose, dance_pose_by_index


def img(reg, lib, key, w, h, paint, level, reader="PlayState stage", lookup="same", pixel=False):
    reg.image(lib, key, reader, w, h, paint, lookup=lib if lookup == "same" else lookup, level=level, pixel=pixel)


def default_stage(reg):
    def back(ctx):
        scenery.gradient(ctx, 2200, 1300, "#2a2440", "#4a3a5a")
        for i in range(9):
            ctx.rectangle(120 + i * 230, 200, 18, 1100)
            ctx.set_source_rgb(*rgb("#3a3050"))
            ctx.fill()

    def front(ctx):
        scenery.bands(ctx, 2200, 500, ["#6a4a2a", "#5e4226", "#553b22"])
        for i in range(0, 2200, 110):
            ctx.rectangle(i, 0, 4, 500)
            ctx.set_source_rgb(*rgb("#3e2a16"))
            ctx.fill()

    def curtains(ctx):
        for side in (0, 1):
            x0 = 0 if side == 0 else 1700
            for i in range(6):
                ctx.rectangle(x0 + i * 50, 0, 46, 1300)
                ctx.set_source_rgb(*rgb("#8a1a2a" if i % 2 else "#a02232"))
                ctx.fill()
        ctx.rectangle(0, 0, 2000, 160)
        ctx.set_source_rgb(*rgb("#8a1a2a"))
        ctx.fill()

    # No library: the play state's search finds them in shared, where the
    # customisation screen asks for them by name.
    img(reg, "shared", "stageback", 2200, 1300, back, "week1", lookup=None)
    img(reg, "shared", "stagefront", 2200, 500, front, "week1", lookup=None)
    img(reg, "shared", "stagecurtains", 2000, 1300, curtains, "week1", lookup=None)


def frames(key, entries, pixel=False, fmt="sparrow", bleed=(0, 0, 0, 0)):
    """entries: (prefix, count, w, h, paint(ctx, i), picture(i)); bleed as
    Atlas.add, for every frame."""
    a = Atlas(key, fmt, pixel=pixel, padding=1 if pixel else 2)
    for prefix, count, w, h, paint, picture in entries:
        a.add_prefix(prefix, count, w, h, lambda i, pic=picture, p=prefix: (p, pic(i)), paint, bleed)
    return a


# Art beyond a backdrop's frame (left, top, right, bottom, in the frame's
# pixels), where the stage puts the frame's corner inside the camera's view:
# the camera's focus points follow the singers, and the view reaches past
# the frame's corners there (the values keep 100 px of the stage to spare at
# the farthest focus).
HALLOWEEN_BLEED = (280, 120, 0, 150)
# The haunted house's ground, from this row of its frame down: the singers
# stand on it at both their places.
HALLOWEEN_GROUND = 770


def halloween(reg):
    left, top, right, bottom = HALLOWEEN_BLEED

    def house(ctx, i, strike):
        ctx.save()
        ctx.translate(-left, -top)
        scenery.gradient(ctx, 1800 + left + right, 1000 + top + bottom, "#1a1030" if not strike else "#c8c8f0",
                         "#302050")
        ctx.restore()
        ctx.move_to(300, 1000 + bottom)
        ctx.line_to(300, 380)
        ctx.line_to(900, 120)
        ctx.line_to(1500, 380)
        ctx.line_to(1500, 1000 + bottom)
        ctx.close_path()
        draw.fill_stroke(ctx, rgb("#3a2a3a" if not strike else "#8a80a0"), 6)
        for wx in (450, 1150):
            ctx.rectangle(wx, 500, 200, 240)
            ctx.set_source_rgb(*rgb("#f0c040" if (i % 2 == 0 or strike) else "#d0a030"))
            ctx.fill()
        # the ground the two singers stand on, in front of the house's foot
        scenery.filled(ctx, -left, HALLOWEEN_GROUND, 1800 + left + right, 1000 + bottom - HALLOWEEN_GROUND,
                       "#2a2032" if not strike else "#746a8a")
        ctx.move_to(-left, HALLOWEEN_GROUND)
        ctx.line_to(1800 + right, HALLOWEEN_GROUND)
        ctx.set_source_rgb(*rgb("#4a3a50" if not strike else "#a098b8"))
        ctx.set_line_width(8)
        ctx.stroke()
        if strike:
            ctx.move_to(1300, 0)
            for k, (dx, dy) in enumerate(((-60, 120), (50, 100), (-80, 140), (40, 120))):
                ctx.rel_line_to(dx, dy)
            ctx.set_source_rgb(1, 1, 1)
            ctx.set_line_width(12)
            ctx.stroke()

    a = frames("halloween_bg", [
        ("halloweem bg0", 2, 1800, 1000, lambda ctx, i: house(ctx, i, False), lambda i: i),
        ("halloweem bg lightning strike", 3, 1800, 1000, lambda ctx, i: house(ctx, i, True), lambda i: 0),
    ], bleed=HALLOWEEN_BLEED)
    reg.atlas("week2", a, "PlayState stage", [("idle", "halloweem bg0", None),
                                              ("lightning", "halloweem bg lightning strike", None)],
              lookup="week2", level="week2")


def philly(reg):
    rnd = seeding.rng("philly")

    def sky(ctx):
        scenery.gradient(ctx, 2000, 800, "#f08a5a", "#6a3a7a")

    def city(ctx):
        scenery.boxes(ctx, rnd, 2000, 800, 20, "#2a2440", 80, 160, 250, 650, windows="#4a4460")

    img(reg, "week3", "philly/sky", 2000, 800, sky, "week3")
    img(reg, "week3", "philly/city", 2000, 800, city, "week3")
    colours = ["#31a2fd", "#31fd8c", "#fb33f5", "#fd4531", "#fba633"]
    for n, c in enumerate(colours):
        def win(ctx, c=c):
            r = seeding.rng("philly/win")
            for x in range(20, 1980, 90):
                for y in range(200, 760, 60):
                    if r.random() < 0.3:
                        ctx.rectangle(x, y, 30, 36)
                        ctx.set_source_rgb(*rgb(c))
                        ctx.fill()
        img(reg, "week3", "philly/win%d" % n, 2000, 800, win, "week3")

    # The wall behind the train and the street stand where the stage puts
    # them (50 px down), open above so that the city shows: the train runs
    # in front of the wall, the singers stand on the street.
    def behind(ctx):
        ctx.rectangle(0, 460, 2400, 140)
        ctx.set_source_rgb(*rgb("#4a4a50"))
        ctx.fill()
        for x in range(0, 2400, 80):
            ctx.rectangle(x, 420, 12, 60)
            ctx.set_source_rgb(*rgb("#5a5a64"))
            ctx.fill()

    def train(ctx):
        for k in range(3):
            draw.rounded_rect(ctx, 10 + k * 700, 20, 680, 260, 30)
            draw.fill_stroke(ctx, rgb("#7a7a88"), 6)
            for wx in range(60, 640, 120):
                ctx.rectangle(10 + k * 700 + wx, 70, 80, 70)
                ctx.set_source_rgb(*rgb("#f0e090"))
                ctx.fill()

    def street(ctx):
        ctx.save()
        ctx.translate(0, 600)
        scenery.bands(ctx, 2400, 400, ["#3a3a40", "#34343a", "#2e2e34"])
        for x in range(0, 2400, 200):
            ctx.rectangle(x, 200, 100, 14)
            ctx.set_source_rgb(*rgb("#d0c060"))
            ctx.fill()
        ctx.restore()

    img(reg, "week3", "philly/behindTrain", 2400, 1000, behind, "week3")
    img(reg, "week3", "philly/train", 2100, 300, train, "week3")
    img(reg, "week3", "philly/street", 2400, 1000, street, "week3")


def dancer_paint(look, w, h):
    def paint(ctx, i):
        draw.figure(ctx, w, h, look, dance_pose_by_index(i))
    return paint


def limo(reg):
    img(reg, "week4", "limo/limoSunset", 2400, 1000, lambda ctx: scenery.gradient(
        ctx, 2400, 1000, "#f8b060", "#c04878", 10), "week4")

    def car(ctx, i, w, h, colour):
        draw.rounded_rect(ctx, 10, h * 0.3, w - 20, h * 0.5, h * 0.2)
        draw.fill_stroke(ctx, rgb(colour), 6)
        for wx in (0.25, 0.75):
            ctx.arc(w * wx, h * 0.82, h * 0.14, 0, 2 * math.pi)
            draw.fill_stroke(ctx, rgb("#202024"), 5)
            ctx.move_to(w * wx, h * 0.82)
            a = i * 1.2
            ctx.line_to(w * wx + math.cos(a) * h * 0.1, h * 0.82 + math.sin(a) * h * 0.1)
            ctx.set_source_rgb(0.7, 0.7, 0.7)
            ctx.stroke()

    bg = frames("limo/bgLimo", [("background limo pink", 3, 1400, 260, lambda ctx, i: car(
        ctx, i, 1400, 260, "#e070b0"), lambda i: i)])
    reg.atlas("week4", bg, "PlayState stage", [("drive", "background limo pink", None)], lookup="week4",
              level="week4")
    drive = frames("limo/limoDrive", [("Limo stage", 3, 1800, 420, lambda ctx, i: car(
        ctx, i, 1800, 420, "#e8e8f0"), lambda i: i)])
    reg.atlas("week4", drive, "PlayState stage", [("drive", "Limo stage", None)], lookup="week4", level="week4")
    img(reg, "week4", "limo/fastCarLol", 500, 200, lambda ctx: car(ctx, 0, 500, 200, "#e03030"), "week4")
    look = dict(skin="#f2c9a0", top="#f070c0", legs="#502040", hair="#f0d040", hat="long", height=0.85,
                face="right")
    dancer = frames("limo/limoDancer", [("bg dancer sketch PINK", 30, 180, 300, dancer_paint(look, 180, 300),
                                         lambda i: (i // 3) if i < 30 else 99)])
    reg.atlas("week4", dancer, "BackgroundDancer",
              [("danceLeft", "bg dancer sketch PINK", list(range(0, 15))),
               ("danceRight", "bg dancer sketch PINK", list(range(15, 30)))], lookup="week4", level="week4")


def crowd_paint(w, h, looks, count):
    def paint(ctx, i):
        pose = Pose(bob=0.5 * math.sin(i / 2 * math.pi), arm_l=math.radians(200 if i % 2 else 120),
                    arm_r=math.radians(-20 if i % 2 else 60))
        for k in range(count):
            draw.figure(ctx, w, h, looks[k % len(looks)], pose, cx=w * (k + 0.5) / count)
    return paint


def mall(reg):
    rnd = seeding.rng("christmas")

    # The walls and the evil stage's back reach right and down as far as the
    # camera looks at their zoom and scroll factor.
    def walls(ctx):
        scenery.gradient(ctx, 3300, 1800, "#3a2a50", "#5a4068")
        for x in range(60, 3300, 260):
            ctx.rectangle(x, 100, 160, 500)
            ctx.set_source_rgb(*rgb("#f0d8a0"))
            ctx.fill()

    def escalator(ctx):
        ctx.move_to(200, 1100)
        ctx.line_to(900, 300)
        ctx.line_to(1100, 300)
        ctx.line_to(400, 1100)
        ctx.close_path()
        draw.fill_stroke(ctx, rgb("#8a8aa0"), 8)
        ctx.move_to(2000, 1100)
        ctx.line_to(1500, 300)
        ctx.line_to(1700, 300)
        ctx.line_to(2200, 1100)
        ctx.close_path()
        draw.fill_stroke(ctx, rgb("#8a8aa0"), 8)

    img(reg, "week5", "christmas/bgWalls", 3300, 1800, walls, "week5")
    img(reg, "week5", "christmas/bgEscalator", 2400, 1300, escalator, "week5")
    img(reg, "week5", "christmas/christmasTree", 700, 1100, lambda ctx: scenery.tree(
        ctx, 350, 1090, 900, star="#f8e040"), "week5")
    img(reg, "week5", "christmas/fgSnow", 2800, 500, lambda ctx: scenery.bands(
        ctx, 2800, 500, ["#f4f8ff", "#e8f0fa", "#dde8f5"]), "week5")
    people = [dict(skin="#f2c9a0", top=c, legs="#303048", hair=hc, hat=hat, height=0.8, face="right")
              for c, hc, hat in (("#c03030", "#402010", "beanie"), ("#3070c0", "#f0d040", "long"),
                                 ("#30a050", "#201010", "cap"), ("#a040a0", "#e0e0e0", "slick"))]
    upper = frames("christmas/upperBop", [("Upper Crowd Bob", 4, 1800, 400, crowd_paint(1800, 400, people, 8),
                                           lambda i: i)])
    reg.atlas("week5", upper, "PlayState stage", [("bop", "Upper Crowd Bob", None)], lookup="week5", level="week5")
    bottom = frames("christmas/bottomBop", [("Bottom Level Boppers", 4, 2200, 500,
                                              crowd_paint(2200, 500, people[::-1], 7), lambda i: i)])
    reg.atlas("week5", bottom, "PlayState stage", [("bop", "Bottom Level Boppers", None)], lookup="week5",
              level="week5")
    santa_look = dict(skin="#f2c9a0", top="#d02020", legs="#d02020", hair="#f8f8f8", hat="beanie", height=0.95,
                      face="right", scarf="#f8f8f8")
    santa = frames("christmas/santa", [("santa idle in fear", 4, 420, 520, lambda ctx, i: draw.figure(
        ctx, 420, 520, santa_look, Pose(eyes="wide", shake=0.1 * (1 if i % 2 else -1), mouth=0.5)),
        lambda i: i % 2)])
    reg.atlas("week5", santa, "PlayState stage", [("idle", "santa idle in fear", None)], lookup="week5",
              level="week5")

    def evil_bg(ctx):
        scenery.gradient(ctx, 2400, 1700, "#100818", "#2a1030")
        scenery.boxes(ctx, rnd, 2400, 1300, 12, "#1a0a20", 140, 260, 300, 800)
        ctx.rectangle(0, 1300, 2400, 400)
        ctx.set_source_rgb(*rgb("#1a0a20"))
        ctx.fill()

    img(reg, "week5", "christmas/evilBG", 2400, 1700, evil_bg, "week5")
    img(reg, "week5", "christmas/evilTree", 700, 1100, lambda ctx: scenery.tree(
        ctx, 350, 1090, 900, leaves="#401020", trunk="#200810", star="#c02020"), "week5")
    img(reg, "week5", "christmas/evilSnow", 2800, 500, lambda ctx: scenery.bands(
        ctx, 2800, 500, ["#c8c0d8", "#b8b0c8", "#a8a0b8"]), "week5")


# Drawn six times as large about the frame's middle.
EVIL_SCHOOL_BLEED = (8, 0, 10, 26)
# The ground's line: the girl's speaker stands on it, the two singers in
# front of her further down.
EVIL_SCHOOL_GROUND = 137


def school(reg):
    px = dict(level="week6", pixel=True)
    img(reg, "week6", "weeb/weebSky", 512, 160, lambda ctx: scenery.bands(
        ctx, 512, 160, ["#78c8f8", "#88d0f8", "#98d8f8", "#a8e0f8"]), **px)

    def building(ctx):
        ctx.rectangle(80, 40, 352, 110)
        ctx.set_source_rgb(*rgb("#e8d8c0"))
        ctx.fill()
        ctx.rectangle(80, 34, 352, 8)
        ctx.set_source_rgb(*rgb("#c05040"))
        ctx.fill()
        for x in range(96, 420, 24):
            for y in (56, 96):
                ctx.rectangle(x, y, 12, 16)
                ctx.set_source_rgb(*rgb("#5088c0"))
                ctx.fill()

    img(reg, "week6", "weeb/weebSchool", 512, 160, building, **px)

    def street(ctx):
        # the pavement the singers and the girl's speaker stand on (rows 97-129), its slabs' joints, the
        # kerb, then the road
        scenery.filled(ctx, 0, 97, 512, 33, "#b8b0b8")
        for x in range(0, 512, 32):
            scenery.filled(ctx, x, 97, 1, 31, "#9a929a")
        scenery.filled(ctx, 0, 128, 512, 2, "#d8d0d8")
        scenery.filled(ctx, 0, 130, 512, 30, "#706870")

    img(reg, "week6", "weeb/weebStreet", 512, 160, street, **px)

    def trees_back(ctx):
        for x in range(0, 420, 40):
            ctx.arc(x + 20, 60, 26, 0, 2 * math.pi)
            ctx.set_source_rgb(*rgb("#f0a0c0"))
            ctx.fill()

    img(reg, "week6", "weeb/weebTreesBack", 420, 140, trees_back, **px)

    def tree_frame(ctx, i):
        sway = math.sin(i / 19 * 2 * math.pi) * 4
        ctx.rectangle(250, 140, 24, 160)
        ctx.set_source_rgb(*rgb("#6a4030"))
        ctx.fill()
        for k in range(5):
            ctx.arc(262 + sway + (k - 2) * 40, 120 - abs(k - 2) * 14, 48, 0, 2 * math.pi)
            ctx.set_source_rgb(*rgb("#f4b0cc" if k % 2 else "#e890b8"))
            ctx.fill()

    trees = Atlas("weeb/weebTrees", "packer", pixel=True, padding=1)
    for i in range(19):
        trees.add("trees_%04d" % i, 512, 300, ("tree", i), (lambda j: lambda ctx: tree_frame(ctx, j))(i))
    reg.atlas("week6", trees, "PlayState stage", [], lookup="week6", level="week6", frames=19)

    def petal(ctx, i):
        r = seeding.rng("weeb/petals")
        for k in range(30):
            x = (r.random() * 512 + i * 9) % 512
            y = (r.random() * 160 + i * 5) % 160
            ctx.rectangle(int(x), int(y), 3, 2)
            ctx.set_source_rgb(*rgb("#ffc0d8"))
            ctx.fill()

    petals = frames("weeb/petals", [("PETALS ALL", 6, 512, 160, petal, lambda i: i)], pixel=True)
    reg.atlas("week6", petals, "PlayState stage", [("leaves", "PETALS ALL", None)], lookup="week6", level="week6")

    left, top, right, bottom = EVIL_SCHOOL_BLEED

    def evil(ctx, i):
        ctx.save()
        ctx.translate(-left, -top)
        scenery.bands(ctx, 300 + left + right, 180 + top + bottom, ["#200818", "#300c20", "#401028"])
        ctx.restore()
        ctx.rectangle(40, 50 + (i % 2), 220, 110)
        ctx.set_source_rgb(*rgb("#501028"))
        ctx.fill()
        for x in range(56, 250, 24):
            ctx.rectangle(x, 70, 12, 16)
            ctx.set_source_rgb(*rgb("#e02040" if (x + i) % 3 else "#801020"))
            ctx.fill()
        # the ground the singers stand on, from EVIL_SCHOOL_GROUND down
        scenery.filled(ctx, -left, EVIL_SCHOOL_GROUND, 300 + left + right, 180 + bottom - EVIL_SCHOOL_GROUND,
                       "#3a0c22")
        scenery.filled(ctx, -left, EVIL_SCHOOL_GROUND, 300 + left + right, 1, "#801838")

    evil_atlas = frames("weeb/animatedEvilSchool", [("background 2", 4, 300, 180, evil, lambda i: i)], pixel=True,
                        bleed=EVIL_SCHOOL_BLEED)
    reg.atlas("week6", evil_atlas, "PlayState stage", [("idle", "background 2", None)], lookup="week6",
              level="week6")

    girls = [dict(skin="#f4d6b4", top=c, legs="#3a3a68", hair=hc, hat="long", height=0.8, face="right")
             for c, hc in (("#f0a0c0", "#6a3a1a"), ("#a0c0f0", "#201010"), ("#f0e0a0", "#c05020"))]

    def crowd(scared):
        def paint(ctx, i):
            pose = dance_pose_by_index(i)
            if scared:
                pose = Pose(eyes="wide", lean=pose.lean, bob=pose.bob, mouth=0.5)
            for k, look in enumerate(girls):
                draw.figure(ctx, 130, 60, look, pose, cx=130 * (k + 0.5) / 3)
        return paint

    freaks = frames("weeb/bgFreaks", [
        ("BG girls group", 30, 130, 60, crowd(False), lambda i: i // 3),
        ("BG fangirls dissuaded", 30, 130, 60, crowd(True), lambda i: i // 3),
    ], pixel=True)
    reg.atlas("week6", freaks, "BackgroundGirls",
              [("danceLeft", "BG girls group", list(range(0, 14))),
               ("danceRight", "BG girls group", list(range(15, 30))),
               ("danceLeft", "BG fangirls dissuaded", list(range(0, 14))),
               ("danceRight", "BG fangirls dissuaded", list(range(15, 30)))], lookup="week6", level="week6")

    def crazy(ctx, i):
        look = dict(skin="#f0b8a0", top="#e85088", legs="#3a3a68", hair="#f59a42", hat="spiky", height=0.9,
                    face="right")
        draw.figure(ctx, 80, 90, look, Pose(eyes="wide", mouth=1.0, glow=min(1.0, i / 8), shake=0.2 * (i % 2)))

    crazy_atlas = frames("weeb/senpaiCrazy", [("Senpai Pre Explosion", 10, 80, 90, crazy, lambda i: i)],
                         pixel=True)
    reg.atlas("week6", crazy_atlas, "PlayState schoolIntro", [("idle", "Senpai Pre Explosion", None)],
              lookup=None, level="week6")


# Drawn at 0.675 of its size.
PAPER_BLEED = (350, 380, 780, 0)
# The floor's line, a row of the frame.
PAPER_GROUND = 850


def split(reg):
    left, top, right, bottom = PAPER_BLEED

    def paper(ctx, i, w, h, tone, static, x_mark):
        ctx.save()
        ctx.translate(-left, -top)
        whole_w, whole_h = w + left + right, h + top + bottom
        scenery.gradient(ctx, whole_w, whole_h, tone[0], tone[1], 6)
        r = seeding.rng("paper/%s/%d" % (tone[0], i))
        if static:
            for _ in range(int(400 * whole_w * whole_h / (w * h))):
                ctx.rectangle(int(r.random() * whole_w), int(r.random() * whole_h), 6, 6)
                g = r.random()
                ctx.set_source_rgb(g, g, g)
                ctx.fill()
        ruled = h / 7
        for k in range(int(whole_h / ruled) + 1):
            ctx.move_to(0, ruled * k + (top % ruled) + (i % 2) * 6)
            ctx.line_to(whole_w, ruled * k + (top % ruled) + (i % 2) * 6)
            ctx.set_source_rgba(0.3, 0.4, 0.8, 0.5)
            ctx.set_line_width(4)
            ctx.stroke()
        # the floor the girl's speaker and, in front of it, the singers stand on: the paper darker from
        # its line down
        ground = PAPER_GROUND
        ctx.rectangle(0, ground + top, whole_w, whole_h - ground - top)
        ctx.set_source_rgba(0.25, 0.2, 0.15, 0.22)
        ctx.fill()
        ctx.move_to(0, ground + top)
        ctx.line_to(whole_w, ground + top)
        ctx.set_source_rgba(0.2, 0.15, 0.1, 0.6)
        ctx.set_line_width(8)
        ctx.stroke()
        ctx.restore()
        if x_mark:
            ctx.move_to(w * 0.3, h * 0.2)
            ctx.line_to(w * 0.7, h * 0.8)
            ctx.move_to(w * 0.7, h * 0.2)
            ctx.line_to(w * 0.3, h * 0.8)
            ctx.set_source_rgb(0.7, 0.1, 0.15)
            ctx.set_line_width(30)
            ctx.stroke()

    w, h = 1920, 1400
    for key, tone, static, xm, count in (("paper/splitbg", ("#f4efe0", "#e0d8c4"), False, False, 2),
                                         ("paper/splitStatic", ("#808080", "#404040"), True, False, 3),
                                         ("paper/splitX", ("#e8d8d8", "#c0a8a8"), False, True, 2),
                                         ("paper/splitStaticX", ("#806060", "#402020"), True, True, 3)):
        a = frames(key, [("background 2", count, w, h, lambda ctx, i, t=tone, s=static, x=xm: paper(
            ctx, i, w, h, t, s, x), lambda i: i)], bleed=PAPER_BLEED)
        reg.atlas("week7", a, "PlayState stage", [("idle", "background 2", None)], lookup="week7", level="week1")


def build(reg):
    default_stage(reg)
    halloween(reg)
    philly(reg)
    limo(reg)
    mall(reg)
    school(reg)
    split(reg)

"""Cairo drawing helpers: colours, text and our own simple figures.

A figure is a head, a torso, two arms and two legs in flat colours with a
dark outline; a pose moves the limbs, leans and bobs the body, opens the
mouth and tints the colours. Pixel figures are the same shapes drawn small
without antialiasing.
"""
import math

import cairo

OUTLINE = (0.08, 0.06, 0.1)
FONT_SANS = "DejaVu Sans"


def rgb(hexcolour):
    h = hexcolour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def mix(c, d, t):
    return tuple(a + (b - a) * t for a, b in zip(c, d))


def surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, max(1, int(w)), max(1, int(h)))


def context(surf, pixel=False):
    ctx = cairo.Context(surf)
    if pixel:
        ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    return ctx


def fill_stroke(ctx, colour, width, outline=OUTLINE):
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    ctx.set_source_rgb(*outline)
    ctx.set_line_width(width)
    ctx.stroke()


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def text(ctx, s, x, y, size, colour=(1, 1, 1), outline=OUTLINE, bold=True, outline_width=None, align="left",
         max_width=None):
    """Draws s with its baseline at y; align "center" centres it on x. A text
    wider than max_width is drawn smaller so that it fits."""
    ctx.select_font_face(FONT_SANS, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    if max_width and ext.x_advance > max_width:
        size = size * max_width / ext.x_advance
        if outline_width is not None:
            outline_width = outline_width * max_width / ext.x_advance
        ctx.set_font_size(size)
        ext = ctx.text_extents(s)
    if align == "center":
        x -= ext.x_advance / 2
    ctx.move_to(x, y)
    ctx.text_path(s)
    if outline is not None:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(outline_width if outline_width is not None else max(1.0, size / 8))
        ctx.stroke_preserve()
    ctx.set_source_rgb(*colour)
    ctx.fill()
    return ext


def limb(ctx, x0, y0, angle, length, width, colour, hand=None):
    x1 = x0 + math.cos(angle) * length
    y1 = y0 + math.sin(angle) * length
    ctx.set_line_width(width + 2 * max(1.0, width * 0.18))
    ctx.set_source_rgb(*OUTLINE)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.stroke()
    ctx.set_line_width(width)
    ctx.set_source_rgb(*colour)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.stroke()
    if hand is not None:
        ctx.arc(x1, y1, width * 0.6, 0, 2 * math.pi)
        fill_stroke(ctx, hand, max(1.0, width * 0.18))
    return x1, y1


class Pose:
    """Where the limbs point and how the body moves, in the figure's units."""

    def __init__(self, bob=0.0, lean=0.0, arm_l=math.radians(100), arm_r=math.radians(80), leg_spread=0.12,
                 mouth=0.0, tint=None, lying=0.0, squash=0.0, eyes="open", hair_blow=0.0, shake=0.0, glow=0.0):
        self.bob, self.lean, self.arm_l, self.arm_r = bob, lean, arm_l, arm_r
        self.leg_spread, self.mouth, self.tint, self.lying = leg_spread, mouth, tint, lying
        self.squash, self.eyes, self.hair_blow, self.shake, self.glow = squash, eyes, hair_blow, shake, glow

    def key(self):
        return tuple(round(v, 3) if isinstance(v, float) else v for v in (
            self.bob, self.lean, self.arm_l, self.arm_r, self.leg_spread, self.mouth, self.tint, self.lying,
            self.squash, self.eyes, self.hair_blow, self.shake, self.glow))


def tinted(colour, pose):
    if colour is None:
        return None
    c = rgb(colour)
    if pose.tint == "miss":
        c = mix(c, (0.45, 0.35, 0.75), 0.45)
    elif pose.tint == "dead":
        c = mix(c, (0.55, 0.55, 0.6), 0.6)
    elif pose.tint == "white":
        c = (1, 1, 1)
    elif pose.tint == "black":
        c = (0.05, 0.05, 0.05)
    if pose.glow > 0:
        c = mix(c, (1, 1, 1), pose.glow)
    return c


def figure(ctx, w, h, look, pose, cx=None):
    """One standing figure filling a w x h frame (feet on the bottom edge)."""
    u = h * look.get("height", 0.9) / 10.0  # one body unit
    cx = w / 2 if cx is None else cx
    ground = h - u * 0.3
    line = max(1.0, u * 0.12)
    ctx.save()
    if pose.lying > 0:
        # turn about the body's middle and settle onto the ground
        mid = ground - u * 4.2
        ctx.translate(0, pose.lying * u * 3.0)
        ctx.translate(cx, mid)
        ctx.rotate(-math.pi / 2 * pose.lying * (1 if look.get("face") == "left" else -1))
        ctx.translate(-cx, -mid)
    ctx.translate(pose.shake * u, 0)
    skin, top, legs = tinted(look["skin"], pose), tinted(look["top"], pose), tinted(look["legs"], pose)
    hair = tinted(look.get("hair"), pose)
    seat = look.get("seat")
    if seat:
        rounded_rect(ctx, cx - u * 2.4, ground - u * 3.2, u * 4.8, u * 3.2, u * 0.4)
        fill_stroke(ctx, tinted(seat, pose), line)
        for sx in (-1.2, 1.2):
            ctx.arc(cx + sx * u, ground - u * 1.6, u * 0.8, 0, 2 * math.pi)
            fill_stroke(ctx, (0.2, 0.2, 0.24), line)
        if skin is None:  # a speaker with nobody on it
            ctx.restore()
            return
        ground -= u * 3.0
    squash = 1 - 0.18 * pose.squash
    hip_y = ground - u * 3.2 * squash + pose.bob * u * 0.4
    lean = pose.lean * u * 1.2
    # legs
    for side in (-1, 1):
        a = math.pi / 2 - side * (pose.leg_spread + 0.05)
        limb(ctx, cx + side * u * 0.45, hip_y, a, u * 3.3 * squash, u * 0.8, legs)
    # torso
    neck_x, neck_y = cx + lean, hip_y - u * 3.2 * squash
    ctx.move_to(cx - u * 1.05, hip_y + u * 0.2)
    ctx.line_to(cx + u * 1.05, hip_y + u * 0.2)
    ctx.line_to(neck_x + u * 0.95, neck_y)
    ctx.line_to(neck_x - u * 0.95, neck_y)
    ctx.close_path()
    fill_stroke(ctx, top, line)
    if look.get("scarf"):
        rounded_rect(ctx, neck_x - u * 1.0, neck_y - u * 0.2, u * 2.0, u * 0.6, u * 0.3)
        fill_stroke(ctx, tinted(look["scarf"], pose), line)
    # arms
    for side, angle in ((-1, pose.arm_l), (1, pose.arm_r)):
        limb(ctx, neck_x + side * u * 0.9, neck_y + u * 0.4, angle, u * 2.6, u * 0.65, top, hand=skin)
    # head
    hx, hy, hr = neck_x, neck_y - u * 1.25, u * 1.35
    style = look.get("hat")
    if style == "long" and hair:
        ctx.move_to(hx - hr * 1.05, hy)
        ctx.curve_to(hx - hr * 1.4 - pose.hair_blow * u * 2, hy + hr * 1.6, hx - hr * 0.4, hy + hr * 2.2,
                     hx, hy + hr * 1.4)
        ctx.curve_to(hx + hr * 0.4, hy + hr * 2.2, hx + hr * 1.4 - pose.hair_blow * u * 2, hy + hr * 1.6,
                     hx + hr * 1.05, hy)
        ctx.close_path()
        fill_stroke(ctx, hair, line)
    if style == "sheet":
        ctx.move_to(hx - hr * 1.2, hy + hr * 1.5)
        ctx.curve_to(hx - hr * 1.3, hy - hr * 1.6, hx + hr * 1.3, hy - hr * 1.6, hx + hr * 1.2, hy + hr * 1.5)
        ctx.close_path()
        fill_stroke(ctx, tinted("#f4f4f0", pose), line)
    else:
        ctx.arc(hx, hy, hr, 0, 2 * math.pi)
        fill_stroke(ctx, skin, line)
    face = 1 if look.get("face", "right") == "right" else -1
    if hair and style in ("cap", "beanie", "spiky", "slick", "hood", "long"):
        ctx.save()
        if style == "cap":
            ctx.arc(hx, hy - hr * 0.15, hr * 1.02, math.pi, 2 * math.pi)
            ctx.close_path()
            fill_stroke(ctx, hair, line)
            rounded_rect(ctx, hx + (0.2 if face > 0 else -1.6) * hr, hy - hr * 0.35, hr * 1.4, hr * 0.3, hr * 0.12)
            fill_stroke(ctx, hair, line)
        elif style == "beanie":
            ctx.arc(hx, hy - hr * 0.1, hr * 1.05, math.pi, 2 * math.pi)
            ctx.close_path()
            fill_stroke(ctx, hair, line)
            ctx.arc(hx + face * hr * 0.6, hy - hr * 1.15, hr * 0.3, 0, 2 * math.pi)
            fill_stroke(ctx, (0.95, 0.95, 0.97), line)
        elif style == "spiky":
            ctx.move_to(hx - hr * 1.05, hy - hr * 0.1)
            for i in range(6):
                ang = math.pi + (i + 0.5) * math.pi / 6
                ctx.line_to(hx + math.cos(ang) * hr * 1.55, hy + math.sin(ang) * hr * 1.55 - pose.hair_blow * u)
                ang2 = math.pi + (i + 1) * math.pi / 6
                ctx.line_to(hx + math.cos(ang2) * hr * 1.02, hy + math.sin(ang2) * hr * 1.02)
            ctx.close_path()
            fill_stroke(ctx, hair, line)
        elif style == "slick":
            ctx.arc(hx, hy - hr * 0.05, hr * 1.04, math.pi * 1.05, math.pi * 1.95)
            ctx.close_path()
            fill_stroke(ctx, hair, line)
        elif style == "hood":
            ctx.arc(hx, hy, hr * 1.25, math.pi * 0.85, math.pi * 2.15)
            ctx.arc_negative(hx, hy, hr * 0.95, math.pi * 2.1, math.pi * 0.9)
            ctx.close_path()
            fill_stroke(ctx, top, line)
        elif style == "long":
            ctx.arc(hx, hy - hr * 0.1, hr * 1.05, math.pi, 2 * math.pi)
            ctx.close_path()
            fill_stroke(ctx, hair, line)
        ctx.restore()
    # face
    eye_colour = rgb(look["eyes"]) if look.get("eyes") else OUTLINE
    ex = hx + face * hr * 0.35
    for dx in (-0.32, 0.32):
        x = ex + dx * hr
        if pose.eyes == "closed":
            ctx.set_source_rgb(*OUTLINE)
            ctx.set_line_width(line)
            ctx.move_to(x - hr * 0.14, hy - hr * 0.05)
            ctx.line_to(x + hr * 0.14, hy - hr * 0.05)
            ctx.stroke()
        elif pose.eyes == "x":
            ctx.set_source_rgb(*OUTLINE)
            ctx.set_line_width(line)
            for s in (-1, 1):
                ctx.move_to(x - hr * 0.14, hy - hr * 0.05 - s * hr * 0.14)
                ctx.line_to(x + hr * 0.14, hy - hr * 0.05 + s * hr * 0.14)
            ctx.stroke()
        else:
            r = hr * (0.2 if pose.eyes == "wide" else 0.14)
            ctx.arc(x, hy - hr * 0.05, r, 0, 2 * math.pi)
            ctx.set_source_rgb(*eye_colour)
            ctx.fill()
    if look.get("glasses"):
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(line)
        for dx in (-0.32, 0.32):
            ctx.arc(ex + dx * hr, hy - hr * 0.05, hr * 0.25, 0, 2 * math.pi)
            ctx.stroke()
    my = hy + hr * 0.5
    if pose.mouth > 0.05:
        ctx.save()
        ctx.translate(ex, my)
        ctx.scale(hr * 0.32, hr * 0.32 * (0.4 + pose.mouth))
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        fill_stroke(ctx, (0.45, 0.08, 0.12), line)
    else:
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(line)
        ctx.move_to(ex - hr * 0.25, my)
        ctx.line_to(ex + hr * 0.25, my)
        ctx.stroke()
    ctx.restore()

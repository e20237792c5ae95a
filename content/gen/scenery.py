"""Flat-colour scenery painters shared by the stage, menu and dialogue art."""
import math

from . import draw
from .draw import rgb


def bands(ctx, w, h, colours):
    """Horizontal bands top to bottom."""
    n = len(colours)
    for i, c in enumerate(colours):
        ctx.rectangle(0, h * i / n, w, h / n + 1)
        ctx.set_source_rgb(*rgb(c))
        ctx.fill()


def filled(ctx, x, y, w, h, colour):
    """A rectangle filled with one colour ("#rrggbb")."""
    ctx.rectangle(x, y, w, h)
    ctx.set_source_rgb(*rgb(colour))
    ctx.fill()


def gradient(ctx, w, h, top, bottom, steps=8):
    for i in range(steps):
        ctx.rectangle(0, h * i / steps, w, h / steps + 1)
        ctx.set_source_rgb(*draw.mix(rgb(top), rgb(bottom), i / (steps - 1)))
        ctx.fill()


def boxes(ctx, rnd, w, h, count, colour, min_w, max_w, min_h, max_h, base=None, windows=None):
    """A row of buildings (or crates) standing on y = base."""
    base = h if base is None else base
    x = 0
    for _ in range(count):
        bw = rnd.randint(min_w, max_w)
        bh = rnd.randint(min_h, max_h)
        ctx.rectangle(x, base - bh, bw, bh)
        ctx.set_source_rgb(*rgb(colour))
        ctx.fill()
        if windows:
            for wy in range(int(base - bh + 12), int(base - 12), 28):
                for wx in range(int(x + 8), int(x + bw - 14), 22):
                    if rnd.random() < 0.6:
                        ctx.rectangle(wx, wy, 10, 14)
                        ctx.set_source_rgb(*rgb(windows))
                        ctx.fill()
        x += bw + rnd.randint(0, 20)
        if x > w:
            break


def tree(ctx, x, y, size, leaves="#2f7a3a", trunk="#5a3a1a", star=None):
    ctx.rectangle(x - size * 0.08, y - size * 0.3, size * 0.16, size * 0.3)
    draw.fill_stroke(ctx, rgb(trunk), 2)
    for i in range(3):
        s = size * (0.9 - i * 0.22)
        ty = y - size * 0.3 - i * size * 0.25
        ctx.move_to(x - s / 2, ty)
        ctx.line_to(x + s / 2, ty)
        ctx.line_to(x, ty - s * 0.6)
        ctx.close_path()
        draw.fill_stroke(ctx, rgb(leaves), 2)
    if star:
        ctx.arc(x, y - size * 1.15, size * 0.06, 0, 2 * math.pi)
        draw.fill_stroke(ctx, rgb(star), 2)


def checker(ctx, w, h, a, b, cell):
    for j in range(0, int(h) + cell, cell):
        for i in range(0, int(w) + cell, cell):
            ctx.rectangle(i, j, cell, cell)
            ctx.set_source_rgb(*rgb(a if (i // cell + j // cell) % 2 else b))
            ctx.fill()


def stripes(ctx, w, h, a, b, width, angle=0.5):
    ctx.set_source_rgb(*rgb(a))
    ctx.paint()
    ctx.set_source_rgb(*rgb(b))
    for x in range(-int(h), int(w) + int(h), width * 2):
        ctx.move_to(x, 0)
        ctx.line_to(x + width, 0)
        ctx.line_to(x + width + h * angle, h)
        ctx.line_to(x + h * angle, h)
        ctx.close_path()
        ctx.fill()


def arrow(ctx, cx, cy, size, direction, fill, outline=draw.OUTLINE, line=None):
    """A thick arrow pointing LEFT, DOWN, UP or RIGHT."""
    rot = {"LEFT": math.pi, "DOWN": math.pi / 2, "UP": -math.pi / 2, "RIGHT": 0}[direction]
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    s = size / 2
    ctx.move_to(s, 0)
    ctx.line_to(0, -s)
    ctx.line_to(0, -s * 0.45)
    ctx.line_to(-s, -s * 0.45)
    ctx.line_to(-s, s * 0.45)
    ctx.line_to(0, s * 0.45)
    ctx.line_to(0, s)
    ctx.close_path()
    ctx.restore()
    draw.fill_stroke(ctx, fill, line if line is not None else max(1.0, size / 14), outline)

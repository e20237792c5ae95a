"""Character atlases: our figures posed per animation and frame."""
import numpy

from . import characters, draw, poses
from .atlas import Atlas

# Frames drawn for an animation added by prefix (an index animation gets
# every index it names). The fall lasts 16 frames: the game over's camera
# turns to the fallen figure when its frame 12 shows.
PREFIX_FRAMES = {"idle": 4, "hey": 3, "scared": 2, "firstDeath": 16, "deathLoop": 2, "deathConfirm": 3,
                 "cheer": 3}
DEFAULT_FRAMES = 2


def prefix_plan(rows):
    """prefix -> (frame count, the animations reading it), in first-use order."""
    plan = {}
    for anim, prefix, indices in rows:
        count = max(indices) + 1 if indices else PREFIX_FRAMES.get(anim.replace("-alt", ""), DEFAULT_FRAMES)
        old = plan.get(prefix)
        plan[prefix] = (max(count, old[0]) if old else count, (old[1] if old else []) + [(anim, indices)])
    return plan


def frame_pose(anims, i, count):
    names = [a for a, _ in anims]
    if "danceLeft" in names and "danceRight" in names:
        return poses.dance_pose_by_index(i)
    anim, indices = anims[0]
    if indices:
        # long index runs show a few pictures, each for neighbouring frames
        n = len(indices)
        at = indices.index(i) if i in indices else i
        steps = min(n, 4)
        return poses.pose_for(anim, at * steps // max(1, n), steps)
    return poses.pose_for(anim, i, count)


def look_for(default, prefix):
    for start, name in characters.PREFIX_LOOK.items():
        if prefix.startswith(start):
            return name
    return default


# Each atlas's figures are drawn at one scale and place that keep every pose
# off the frame's edges (hair, hands and feet whole); the players' figures
# stand higher in theirs, whose bottom edge the screen's bottom cuts at the
# player's focus.
PLAYER_SCALE = 0.8
PLAYER_TOP = 0.04


def whole_figure(look, w, h, pose, pair=None):
    def paint(ctx):
        if pair:  # two figures side by side (the parents): one sings, one stands
            father, mother = (poses.Pose(), pose) if pair == "mother" else (pose, poses.Pose())
            if pose.key() == poses.Pose().key() or pair == "both":
                father = mother = pose
            draw.figure(ctx, w, h, dict(characters.LOOK["mom"], face="right"), mother, cx=w * 0.68)
            draw.figure(ctx, w, h, look, father, cx=w * 0.3)
        elif look.get("hat") == "sheet":  # the two kids
            draw.figure(ctx, w, h, look, pose, cx=w * 0.32)
            small = dict(look, hat="cap", hair="#40a050", top="#6a3aa0", height=0.55)
            draw.figure(ctx, w, h, small, pose, cx=w * 0.7)
        else:
            draw.figure(ctx, w, h, look, pose)
    return paint


def reach(paint, w, h, pixel):
    """The box (x0, y0, x1, y1) the painting inks, in the frame's units, also
    beyond the frame."""
    surf = draw.surface(3 * w, 3 * h)
    ctx = draw.context(surf, pixel)
    ctx.translate(w, h)
    paint(ctx)
    surf.flush()
    alpha = numpy.frombuffer(surf.get_data(), numpy.uint8).reshape(3 * h, surf.get_stride() // 4, 4)[:, :3 * w, 3]
    ys, xs = numpy.nonzero(alpha)
    return xs.min() - w, ys.min() - h, xs.max() + 1 - w, ys.max() + 1 - h


def fitted(paint, w, h, box, player, pixel):
    x0, y0, x1, y1 = box
    margin = 1 if pixel else 2
    scale = min(PLAYER_SCALE if player else 1.0, (w - 2 * margin) / (x1 - x0), (h - 2 * margin) / (y1 - y0))
    tx = w / 2 - scale * (x0 + x1) / 2
    ty = h * PLAYER_TOP - scale * y0 if player else h / 2 - scale * (y0 + y1) / 2

    def paint_fitted(ctx):
        ctx.translate(tx, ty)
        ctx.scale(scale, scale)
        paint(ctx)
    return paint_fitted


def build_atlas(key, fmt, rows, look_name, size, pixel):
    w, h = size
    atlas = Atlas(key, fmt, pixel=pixel, padding=1 if pixel else 2)
    planned, paints = [], {}
    for prefix, (count, anims) in prefix_plan(rows).items():
        name = look_for(look_name, prefix)
        look = characters.LOOK[name]
        for i in range(count):
            pose = frame_pose(anims, i, count)
            pair = None
            if name == "parents":
                pair = "mother" if prefix.endswith("Mom") else ("both" if "Idle" in prefix else "father")
            picture = (name, pair, pose.key())
            paints.setdefault(picture, whole_figure(look, w, h, pose, pair))
            planned.append(("%s%04d" % (prefix, i), picture))
    boxes = [reach(paint, w, h, pixel) for paint in paints.values()]
    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    player = look_name.startswith("player")
    for name, picture in planned:
        atlas.add(name, w, h, picture, fitted(paints[picture], w, h, box, player, pixel))
    return atlas


# The entries that name the shared library; the others pass none.
NAMED_SHARED = {"characters/BOYFRIEND", "characters/bfX", "characters/Marlo", "characters/MarloX",
                "characters/Ferris", "characters/DADDY_DEAREST"}


def build(reg):
    for key, library, fmt, rows, look, size, pixel in characters.ATLASES:
        lookup = "shared" if key in NAMED_SHARED else None
        reg.atlas(library, build_atlas(key, fmt, rows, look, size, pixel), "Character", rows, lookup=lookup,
                  level="week1")

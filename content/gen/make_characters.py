"""Character atlases: our figures posed per animation and frame."""
from . import characters, draw, poses
from .atlas import Atlas

# Frames drawn for an animation added by prefix (an index animation gets
# every index it names).
PREFIX_FRAMES = {"idle": 4, "hey": 3, "scared": 2, "firstDeath": 5, "deathLoop": 2, "deathConfirm": 3,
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


def paint_figure(look, w, h, pose, pixel, pair=None):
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


def build_atlas(key, fmt, rows, look_name, size, pixel):
    w, h = size
    atlas = Atlas(key, fmt, pixel=pixel, padding=1 if pixel else 2)
    for prefix, (count, anims) in prefix_plan(rows).items():
        name = look_for(look_name, prefix)
        look = characters.LOOK[name]
        for i in range(count):
            pose = frame_pose(anims, i, count)
            pair = None
            if name == "parents":
                pair = "mother" if prefix.endswith("Mom") else ("both" if "Idle" in prefix else "father")
            picture = (name, pair, pose.key())
            atlas.add("%s%04d" % (prefix, i), w, h, picture, paint_figure(look, w, h, pose, pixel, pair))
    return atlas


# The entries that name the shared library; the others pass none.
NAMED_SHARED = {"characters/BOYFRIEND", "characters/bfX", "characters/Marlo", "characters/MarloX",
                "characters/Ferris", "characters/DADDY_DEAREST"}


def build(reg):
    for key, library, fmt, rows, look, size, pixel in characters.ATLASES:
        lookup = "shared" if key in NAMED_SHARED else None
        reg.atlas(library, build_atlas(key, fmt, rows, look, size, pixel), "Character", rows, lookup=lookup,
                  level="week1")

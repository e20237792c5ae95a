"""Poses of our figures by animation and frame."""
import math

from .draw import Pose

R = math.radians
DIRS = ("LEFT", "DOWN", "UP", "RIGHT")


def sing_pose(direction, t, miss=False):
    """A sing pose; t runs from 0 (the accent) to 1 (settled)."""
    settle = 1 - 0.35 * t
    tint = "miss" if miss else None
    mouth = 0.0 if miss else 0.9 * (1 - 0.5 * t)
    eyes = "closed" if miss else "open"
    if direction == "LEFT":
        return Pose(lean=-0.5 * settle, arm_l=R(190 - 15 * t), arm_r=R(70), mouth=mouth, tint=tint, eyes=eyes)
    if direction == "RIGHT":
        return Pose(lean=0.5 * settle, arm_l=R(110), arm_r=R(-10 + 15 * t), mouth=mouth, tint=tint, eyes=eyes)
    if direction == "UP":
        return Pose(bob=-0.6 * settle, arm_l=R(240), arm_r=R(-60), mouth=mouth, tint=tint, eyes=eyes)
    return Pose(squash=1.0 * settle, arm_l=R(120), arm_r=R(60), mouth=mouth, tint=tint, eyes=eyes,
                leg_spread=0.3)


def pose_for(anim, i, count, dance_side=None):
    """The pose of frame i (of count) of the animation anim."""
    t = i / max(1, count - 1)
    wave = math.sin(t * math.pi)
    base = anim.replace("-alt", "")
    if base.startswith("sing"):
        rest = base[4:]
        miss = rest.endswith("miss")
        return sing_pose(rest.replace("miss", ""), t, miss)
    if base in ("idle",):
        return Pose(bob=0.5 * wave, arm_l=R(100 - 8 * wave), arm_r=R(80 + 8 * wave))
    if base in ("danceLeft", "danceRight"):
        side = -1 if base == "danceLeft" else 1
        return Pose(bob=0.6 * wave, lean=side * 0.3 * wave, arm_l=R(110 + 30 * wave * (side < 0)),
                    arm_r=R(70 - 30 * wave * (side > 0)))
    if base == "hey":
        return Pose(arm_l=R(225), arm_r=R(-45), mouth=1.0, bob=-0.3 * wave)
    if base == "cheer":
        return Pose(arm_l=R(230), arm_r=R(-50), mouth=1.0, bob=-0.5 * wave)
    if base == "scared":
        return Pose(eyes="wide", arm_l=R(200), arm_r=R(-20), shake=0.15 * (1 if i % 2 else -1), mouth=0.4)
    if base == "firstDeath":
        return Pose(lying=min(1.0, t * 1.3), eyes="x", tint="dead" if t > 0.5 else None, arm_l=R(150),
                    arm_r=R(30))
    if base == "deathLoop":
        return Pose(lying=1.0, eyes="x", tint="dead", bob=0.2 * wave, arm_l=R(150), arm_r=R(30))
    if base == "deathConfirm":
        return Pose(lying=1.0 - t, eyes="closed", glow=0.6 * wave, arm_l=R(150), arm_r=R(30))
    if base == "sad":
        return Pose(bob=0.4, eyes="closed", arm_l=R(100), arm_r=R(80), squash=0.3 * wave)
    if base == "hairBlow":
        return Pose(hair_blow=0.6 + 0.3 * wave, lean=-0.15, arm_l=R(200), arm_r=R(80))
    if base == "hairFall":
        return Pose(hair_blow=0.9 * (1 - t), lean=-0.15 * (1 - t))
    return Pose(bob=0.3 * wave)


def dance_pose_by_index(index):
    """Frames of a prefix shared by a left and a right dance: 0-14 sway left,
    15-29 sway right, anything further stands still."""
    # five pictures per side: neighbouring frames share one
    if index < 15:
        return pose_for("danceLeft", index // 3, 5)
    if index < 30:
        return pose_for("danceRight", (index - 15) // 3, 5)
    return Pose()

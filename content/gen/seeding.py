"""Per-asset random generators derived from the one master seed."""
import hashlib
import os
import random

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def master_seed():
    with open(os.path.join(ROOT, "seed"), encoding="utf-8") as f:
        return f.read().strip()


def asset_hash(asset_id):
    digest = hashlib.sha256((master_seed() + "\0" + asset_id).encode("utf-8")).digest()
    return int.from_bytes(digest[:8], "little")


def rng(asset_id):
    """A Python generator for one asset (layout choices, note plans)."""
    return random.Random(asset_hash(asset_id))


def nprng(asset_id):
    """A numpy generator for one asset (noise in sounds)."""
    return np.random.Generator(np.random.PCG64(asset_hash(asset_id)))


def serial(asset_id):
    """The Ogg stream serial number of one asset (oggenc picks a random one otherwise)."""
    return asset_hash("serial:" + asset_id) % 2147483647

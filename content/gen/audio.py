"""Our synthesiser: drums, bass, chords, melodies and voices from numpy, and
Ogg Vorbis files through oggenc with a fixed stream serial."""
import functools
import io
import os
import subprocess
import wave

import numpy as np

from . import seeding

RATE = 44100
QUALITY = "-1"


def seconds(n):
    return np.zeros((int(round(n * RATE)), 2), dtype=np.float32)


def write_ogg(path, samples, asset_id):
    """samples: float array (frames, 2) in -1..1."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = np.clip(samples, -1, 1)
    pcm = (pcm * 32000).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(seeding.serial(asset_id)), "-o", path, "-"],
                   input=buf.getvalue(), check=True)


def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def env(n, attack=0.005, release=0.05, hold=None):
    t = np.arange(n) / RATE
    a = np.minimum(1.0, t / max(attack, 1e-4))
    total = n / RATE
    r = np.clip((total - t) / max(release, 1e-4), 0, 1)
    return (a * r).astype(np.float32)


def tone(f, dur, wave="sine", vol=0.3, attack=0.005, release=0.08, vibrato=0.0, slide=0.0):
    """A note; songs repeat their notes, so each distinct one is made once."""
    return _tone(float(f), float(dur), wave, float(vol), float(attack), float(release), float(vibrato),
                 float(slide))


@functools.lru_cache(maxsize=4096)
def _tone(f, dur, wave, vol, attack, release, vibrato, slide):
    n = max(1, int(dur * RATE))
    t = np.arange(n) / RATE
    fr = f * (1 + slide * t / max(dur, 1e-3)) * (1 + vibrato * np.sin(2 * np.pi * 5.5 * t))
    phase = 2 * np.pi * np.cumsum(fr) / RATE
    if wave == "sine":
        s = np.sin(phase)
    elif wave == "square":
        s = np.sign(np.sin(phase)) * 0.6
    elif wave == "saw":
        s = 2 * ((phase / (2 * np.pi)) % 1.0) - 1
        s *= 0.6
    elif wave == "tri":
        s = 2 * np.abs(2 * ((phase / (2 * np.pi)) % 1.0) - 1) - 1
    else:
        raise ValueError(wave)
    out = (s * env(n, attack, release) * vol).astype(np.float32)
    out.setflags(write=False)
    return out


def voice(f, dur, vowel, vol=0.25, bright=1.0):
    """A sung note: harmonics shaped by two vowel formants, with vibrato."""
    n = max(1, int(dur * RATE))
    t = np.arange(n) / RATE
    fr = f * (1 + 0.012 * np.sin(2 * np.pi * 5.2 * t) * np.minimum(1, t / 0.15))
    phase = 2 * np.pi * np.cumsum(fr) / RATE
    f1, f2 = {"a": (800, 1200), "e": (500, 1800), "i": (300, 2300), "o": (500, 900), "u": (350, 800)}[vowel]
    s = np.zeros(n)
    for h in range(1, 12):
        fh = f * h
        if fh > 6000:
            break
        g = np.exp(-((fh - f1) / 260) ** 2) + 0.6 * np.exp(-((fh - f2) / 380) ** 2) + 0.15 / h
        s += g * bright ** (h / 6) * np.sin(h * phase)
    s /= max(1e-6, np.max(np.abs(s)))
    return (s * env(n, 0.02, min(0.12, dur / 3)) * vol).astype(np.float32)


def noise(rnd, dur, vol=0.3, decay=20.0, lowpass=None):
    n = max(1, int(dur * RATE))
    s = rnd.standard_normal(n)
    if lowpass:
        k = max(1, int(RATE / lowpass))
        s = np.convolve(s, np.ones(k) / k, mode="same")
    t = np.arange(n) / RATE
    return (s * np.exp(-decay * t) * vol).astype(np.float32)


def kick(dur=0.25):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    f = 50 + 90 * np.exp(-t * 30)
    return (np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t * 12) * 0.7).astype(np.float32)


def snare(rnd, dur=0.2):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    body = np.sin(2 * np.pi * 190 * t) * np.exp(-t * 30) * 0.3
    return (body + noise(rnd, dur, 0.35, 22.0)[:n]).astype(np.float32)


def hat(rnd, dur=0.05):
    s = noise(rnd, dur, 0.12, 80.0)
    return (s - np.convolve(s, np.ones(4) / 4, mode="same")).astype(np.float32)


def mix_into(track, mono, at, pan=0.0):
    """Adds a mono clip at sample index at, panned -1..1."""
    if at >= len(track) or at < 0:
        return
    end = min(len(track), at + len(mono))
    part = mono[: end - at]
    track[at:end, 0] += part * (1 - max(0.0, pan))
    track[at:end, 1] += part * (1 + min(0.0, pan))


def stereo(mono):
    return np.stack([mono, mono], axis=1).astype(np.float32)


def normalise(track, peak=0.85):
    m = float(np.max(np.abs(track))) if len(track) else 0.0
    return track * (peak / m) if m > 1e-9 else track

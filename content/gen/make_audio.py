"""Sound effects and the menu, pause, game-over and cut-scene music."""
import numpy as np

from . import audio, seeding
from .audio import freq, tone, voice


def seq(notes, wave="square", vol=0.3, gap=0.0, tail=0.1):
    """notes: [(midi or None, seconds)] played one after another."""
    total = sum(d for _, d in notes) + tail
    track = audio.seconds(total)
    t = 0.0
    for m, d in notes:
        if m is not None:
            audio.mix_into(track, tone(freq(m), d - gap, wave, vol, release=min(0.05, d / 3)), int(t * audio.RATE))
        t += d
    return track


def mono(clip, total=None):
    track = audio.seconds(total if total else len(clip) / audio.RATE + 0.02)
    audio.mix_into(track, clip, 0)
    return track


def sounds(reg):
    def s(lib, key, reader, render, level=None, lookup=None, min_seconds=None):
        reg.audio("sound", lib, key, reader, render, lookup=lookup, level=level, min_seconds=min_seconds)

    menu = "menus"
    s("default", "scrollMenu", menu, lambda: seq([(84, 0.06)], "square", 0.25))
    s("default", "confirmMenu", menu, lambda: seq([(72, 0.08), (76, 0.08), (79, 0.08), (84, 0.3)], "square", 0.25))
    s("default", "cancelMenu", menu, lambda: seq([(76, 0.08), (72, 0.08), (67, 0.25)], "square", 0.25))
    for n in range(1, 5):
        s("default", "GF_%d" % n, "Alphabet typed text",
          lambda n=n: mono(voice(freq(64 + 3 * n), 0.12, "aeiou"[n], 0.35)))
    play = "week1"
    s("shared", "clickText", "DialogueBox", lambda: seq([(96, 0.03)], "square", 0.2), play)
    s("shared", "pixelText", "DialogueBox", lambda: seq([(88, 0.04)], "square", 0.15), play)
    # Each noise sound has a generator of its own: one shared by them all gave
    # a sound whatever noise the sounds rendered before it in the same task
    # had left, so its bytes changed with the tasks' make-up.
    def rnd(key):
        return seeding.nprng("sfx:" + key)

    s("shared", "ANGRY", "PlayState intro", lambda: mono(audio.noise(rnd("ANGRY"), 1.2, 0.5, 2.5, lowpass=300) +
                                                         tone(70, 1.2, "saw", 0.3, release=0.5)), "week6")
    s("shared", "ANGRY_TEXT_BOX", "DialogueBox", lambda: mono(audio.noise(rnd("ANGRY_TEXT_BOX"), 0.5, 0.6, 9.0, lowpass=800)), "week6")
    for suffix, wave in (("", "tri"), ("-pixel", "square")):
        for key, m in (("intro3", 67), ("intro2", 69), ("intro1", 71), ("introGo", 79)):
            s("shared", key + suffix, "PlayState countdown",
              lambda m=m, w=wave: seq([(m, 0.35 if m != 79 else 0.6)], w, 0.35),
              "week6" if suffix else play)
        s("shared", "bpl_loss_sfx" + suffix, "GameOverSubstate",
          lambda w=wave: seq([(67, 0.25), (63, 0.25), (60, 0.25), (55, 0.9)], w, 0.35),
          "week6" if suffix else play)
    for n in range(1, 4):
        s("shared", "missnote%d" % n, "PlayState noteMiss",
          lambda n=n: mono(tone(90 + 12 * n, 0.35, "saw", 0.35, slide=-0.4)), play)
    s("shared", "Lights_Turn_On", "PlayState lights-on intro",
      lambda: mono(audio.noise(rnd("Lights_Turn_On"), 0.08, 0.6, 40.0) + np.pad(tone(120, 1.0, "saw", 0.1), (0, 0))[:3528],
                   1.2), "week5")
    s("shared", "Lights_Shut_off", "PlayState endSong", lambda: mono(audio.noise(rnd("Lights_Shut_off"), 0.3, 0.6, 12.0), 0.8),
      "week5")
    s("shared", "Senpai_Dies", "PlayState schoolIntro",
      lambda: mono(audio.noise(rnd("Senpai_Dies"), 4.5, 0.4, 0.6, lowpass=500) * np.linspace(0.3, 1, int(4.5 * audio.RATE)) +
                   tone(110, 4.5, "saw", 0.2, slide=-0.6, release=1.0)), "week6")
    for n in (1, 2):
        s("shared", "thunder_%d" % n, "PlayState lightningStrikeShit",
          lambda n=n: mono(audio.noise(rnd("thunder_%d" % n), 2.5, 0.6, 1.5 + n * 0.4, lowpass=200 + 100 * n)), "week2")
    for n in (0, 1):
        def car(n=n):
            clip = audio.noise(rnd("carPass%d" % n), 1.6, 0.5, 0.0, lowpass=700 + 300 * n)
            clip *= np.hanning(len(clip)).astype(np.float32)
            return mono(clip)
        s("shared", "carPass%d" % n, "PlayState fastCarDrive", car, "week4")

    def train():
        length = 9.0
        track = audio.seconds(length)
        bell = tone(880, 0.4, "sine", 0.3, release=0.3) + tone(1320, 0.4, "sine", 0.15, release=0.3)
        for k in range(8):
            audio.mix_into(track, bell, int(k * 0.55 * audio.RATE))
        rumble = audio.noise(rnd("train_passes"), length - 4.5, 0.5, 0.0, lowpass=150)
        rumble *= np.hanning(len(rumble)).astype(np.float32)
        audio.mix_into(track, rumble, int(4.5 * audio.RATE))
        return track
    reg.audio("sound", "week3", "train_passes", "PlayState train", train, lookup="week3", level="week3",
              min_seconds=4.7)
    for key, base in (("bf", 76), ("marlo", 55), ("ferris", 67), ("halden", 60)):
        reg.audio("sound", "week7", key, "DialogueBox", lambda b=base: mono(voice(freq(b), 0.1, "a", 0.35)),
                  lookup="week7", level="week1")


def loop_music(bpm, bars, melody_seed, mode="major", wave="square", root=60, drums=True):
    """A looping tune of bars bars at bpm: bass, chords and a melody."""
    r = seeding.rng(melody_seed)
    beat = 60.0 / bpm
    length = bars * 4 * beat
    track = audio.seconds(length)
    scale = [0, 2, 4, 5, 7, 9, 11] if mode == "major" else [0, 2, 3, 5, 7, 8, 10]
    prog = [0, 5, 3, 4] if mode == "major" else [0, 5, 6, 4]
    rnd = seeding.nprng(melody_seed)
    k, sn, h = audio.kick(), audio.snare(rnd), audio.hat(rnd)
    degree = 0
    for bar in range(bars):
        chord = prog[bar % 4]
        for b in range(4):
            t = (bar * 4 + b) * beat
            at = int(t * audio.RATE)
            if drums:
                audio.mix_into(track, k if b % 2 == 0 else sn * 0.6, at)
                audio.mix_into(track, h, int((t + beat / 2) * audio.RATE), pan=0.3)
            bass = root - 24 + scale[chord % 7]
            audio.mix_into(track, tone(freq(bass), beat * 0.9, "tri", 0.25), at)
            for half in range(2):
                if r.random() < 0.75:
                    degree = max(-3, min(10, degree + r.choice((-2, -1, 1, 2))))
                    m = root + 12 * (degree // 7) + scale[degree % 7]
                    audio.mix_into(track, tone(freq(m), beat / 2 * 0.9, wave, 0.12),
                                   int((t + half * beat / 2) * audio.RATE), pan=-0.2)
        for n, d in enumerate((0, 2, 4)):
            m = root - 12 + scale[(chord + d) % 7] + 12 * ((chord + d) // 7)
            audio.mix_into(track, tone(freq(m), 4 * beat, "saw", 0.04, attack=0.05, release=0.2),
                           int(bar * 4 * beat * audio.RATE), pan=(n - 1) * 0.4)
    return audio.normalise(track, 0.8)


def music(reg):
    def m(lib, key, reader, render, level=None, lookup=None):
        reg.audio("music", lib, key, reader, render, lookup=lookup, level=level)

    m("default", "freakyMenu", "menus", lambda: loop_music(102, 16, "freakyMenu", "major", "square", 64))
    m("shared", "breakfast", "PauseSubState", lambda: loop_music(80, 8, "breakfast", "major", "tri", 67, False),
      "week1")
    for suffix, wave in (("", "tri"), ("-pixel", "square")):
        m("shared", "gameOver" + suffix, "GameOverSubstate",
          lambda w=wave, s=suffix: loop_music(110, 8, "gameOver" + s, "minor", w, 57), "week6" if suffix else "week1")
        m("shared", "gameOverEnd" + suffix, "GameOverSubstate",
          lambda w=wave: seq([(69, 0.2), (72, 0.2), (76, 0.2), (81, 1.2)], w, 0.3, tail=0.8),
          "week6" if suffix else "week1")
    m("week7", "cutsceneMusic", "DialogueBox", lambda: loop_music(90, 8, "cutsceneMusic", "minor", "tri", 57,
                                                                  False), "week1", "week7")
    m("shared", "Lunchbox", "DialogueBox", lambda: loop_music(96, 8, "Lunchbox", "major", "square", 72, False),
      "week6")
    m("shared", "LunchboxScary", "DialogueBox",
      lambda: loop_music(70, 6, "LunchboxScary", "minor", "saw", 48, False), "week6")


def build(reg):
    sounds(reg)
    music(reg)

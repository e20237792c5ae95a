"""Our songs: a tempo map and a phrase plan per song, from which the
instrumental, both singers' vocals and the three charts are made, so notes
and audio agree.

Each song carries every name the game keys behaviour on (the week list, the
dialogue and intro switches, the folder aliases, the stage, girlfriend and
character choices) or is one of our own for a stage no keyed song reaches.
"""
import json

import numpy as np

from . import audio, seeding

SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10]}
PROGRESSIONS = {"major": [[0, 4, 5, 3], [0, 5, 3, 4], [0, 3, 4, 4]],
                "minor": [[0, 5, 2, 6], [0, 3, 4, 0], [0, 6, 5, 4]]}

# name, week, stage, player1, player2, gfVersion, noteStyle, bpm, sections,
# tempo change (section, bpm) or None, speed, mode, why the game keys on it
SONGS = [
    ("Tutorial", 0, "stage", "bf", "gf", "gf", None, 100, 14, None, 1.0, "major",
     "story week 0; the play state's fallback chart; camera zoom and cheering keyed on Tutorial; opponent gf"),
    ("Rarezivud", 1, "split", "bf", "ferris", "no-gf", None, 150, 26, None, 1.6, "minor",
     "story week 1; dialogue file and paper box; the cut-scene flag intro"),
    ("Conflict", 1, "split", "bf", "ferris", "no-gf", None, 200, 78, None, 2.0, "minor",
     "story week 1; dialogue and cut-scene music; the opponent turns into marlo at step 1216"),
    ("Dorizezoziduz", 1, "split", "bf", "marlo", "no-gf", None, 170, 32, None, 2.2, "minor",
     "story week 1; dialogue; crazy mode health and the marlo splash drain"),
    ("Bipolar", 1, "splitX", "bf-X", "marloX", "no-gf", "normalX", 175, 32, None, 2.4, "minor",
     "crazy mode by name; stage splitX, the X note skin and characters"),
    ("Static Bloom", 1, "splitStatic", "bf", "mom", "no-gf", None, 140, 24, None, 1.8, "minor",
     "our own: the splitStatic stage and the opponent mom"),
    ("Bopeebo", 2, "stage", "bf", "dad", "gf", None, 150, 34, None, 1.5, "major",
     "hey every eighth beat, muted vocals at beats 128 to 130, cheering, built-in dialogue"),
    ("Fresh", 2, "stage", "bf", "dad", "gf", None, 120, 30, None, 1.4, "major",
     "girlfriend speed changes at beats 16, 48, 80 and 112; built-in dialogue"),
    ("Dad Battle", 2, "stage", "bf", "dad", "gf", None, 180, 24, None, 1.8, "major",
     "the folder alias dadbattle; built-in dialogue"),
    ("Lanternfall", 2, "halloween", "bf", "spooky", "gf", None, 150, 24, None, 1.7, "minor",
     "our own: the halloween stage and its lightning, the spooky kids"),
    ("Hollow Chime", 2, "halloween", "bf", "monster", "gf", None, 130, 24, (8, 160), 1.7, "minor",
     "our own: the halloween stage, the monster, a tempo change"),
    ("Philly Nice", 3, "philly", "bf", "rook", "gf", None, 175, 56, None, 1.9, "major",
     "the folder alias philly; cheering up to beat 250 but 184 and 216; the train"),
    ("Blammed", 3, "philly", "bf", "rook", "gf", None, 165, 49, None, 2.0, "minor",
     "cheering between beats 30 and 190"),
    ("Milf", 4, "limo", "bf-car", "mom-car", "gf-car", None, 180, 51, None, 2.3, "minor",
     "double camera pulses from beat 168 to 199; the limo stage"),
    ("Cocoa", 5, "mall", "bf-christmas", "parents-christmas", "gf-christmas", None, 200, 44, None, 1.9, "major",
     "cheering before beat 170; the parents' alternate sections"),
    ("Eggnog", 5, "mall", "bf-christmas", "parents-christmas", "gf-christmas", None, 200, 56, None, 2.1, "major",
     "cheering up to beat 220 but 111; the lights go out before it in a week"),
    ("Winter Horrorland", 5, "mallEvil", "bf-christmas", "monster-christmas", "gf-christmas", None, 160, 32,
     None, 2.0, "minor", "the black-screen lights-on intro; the evil mall stage"),
    ("Senpai", 6, "school", "bf-pixel", "senpai", "gf-pixel", "pixel", 144, 28, None, 1.5, "major",
     "dialogue, pixel box and school intro; the school stage"),
    ("Roses", 6, "school", "bf-pixel", "senpai-angry", "gf-pixel", "pixel", 120, 22, None, 1.6, "major",
     "dialogue, the angry sound and box; the background girls are scared"),
    ("Thorns", 6, "schoolEvil", "bf-pixel", "spirit", "gf-pixel", "pixel", 190, 36, None, 2.2, "minor",
     "dialogue, the evil box and the senpai explosion; the evil school stage"),
    ("Inkwell", 2, "stage", "bf", "dad", "gf", None, 150, 40, None, 1.6, "minor",
     "our own: the scripted song (modchart.lua, its sign and background video: content/gen/scripted.py)"),
]

DIFFICULTIES = (("-easy", 4), ("", 2), ("-hard", 1))  # file suffix, note grid in steps


def folder_of(name):
    f = name.replace(" ", "-").lower()
    return {"dad-battle": "dadbattle", "philly-nice": "philly"}.get(f, f)


class Plan:
    """Tempo map, phrase owners, chords and the melody on the step grid."""

    def __init__(self, song):
        (self.name, self.week, self.stage, self.p1, self.p2, self.gf, self.style, self.bpm, self.sections,
         self.change, self.speed, self.mode, self.why) = song
        self.folder = folder_of(self.name)
        self.rnd = seeding.rng("song:" + self.folder)
        self.key = 48 + self.rnd.randint(0, 7)
        prog = PROGRESSIONS[self.mode]
        self.progression = prog[self.rnd.randrange(len(prog))]
        self.section_bpm, self.section_start = [], []
        t, bpm = 0.0, float(self.bpm)
        for s in range(self.sections):
            if self.change and s == self.change[0]:
                bpm = float(self.change[1])
            self.section_bpm.append(bpm)
            self.section_start.append(t)
            t += 16 * 15000.0 / bpm
        self.music_end = t
        self.length = t + 4 * 60000.0 / self.section_bpm[-1]  # a tail of four beats
        self.owners = self._owners()
        self.alt = [self.p2 == "parents-christmas" and not self.owners[s] and (s // 2) % 3 == 2
                    for s in range(self.sections)]
        self.melody = [self._phrase(s) for s in range(self.sections)]

    def _owners(self):
        """True: the player sings the section. Two-section phrases, the
        opponent first; the first section is an instrumental intro."""
        return [False] + [((s - 1) // 2) % 2 == 1 for s in range(1, self.sections)]

    def step_ms(self, s):
        return 15000.0 / self.section_bpm[s]

    def time_of(self, s, step):
        return self.section_start[s] + step * self.step_ms(s)

    def _phrase(self, s):
        """Onsets (step, scale degree, length in steps) of section s."""
        if s == 0:
            return []
        r = seeding.rng("phrase:%s:%d" % (self.folder, s))
        last = s == self.sections - 1
        steps, step = [], 0
        limit = 12 if last else 16
        while step < limit:
            steps.append(step)
            step += r.choice((1, 2, 2, 2, 3, 4, 4, 6)) if step % 4 else r.choice((1, 2, 2, 4, 4, 6))
        if 0 not in steps:
            steps.insert(0, 0)
        out, degree = [], r.randint(0, 4)
        for i, st in enumerate(steps):
            nxt = steps[i + 1] if i + 1 < len(steps) else limit
            degree = max(-2, min(9, degree + r.choice((-2, -1, -1, 0, 1, 1, 2))))
            out.append((st, degree, nxt - st))
        return out

    def chord_root(self, s, beat):
        return self.progression[(s * 4 + beat) // 4 % len(self.progression)]

    def pitch(self, degree, s, octave=12):
        scale = SCALES[self.mode]
        return self.key + octave + 12 * (degree // 7) + scale[degree % 7]


def lane_of(degree, previous):
    lane = degree % 4
    return lane


def chart(plan, grid):
    """The chart of one difficulty: notes on the grid (4 steps: beats, 2:
    halves, 1: every step with sustains)."""
    sections = []
    for s in range(plan.sections):
        notes, last_on_lane = [], {}
        for step, degree, length in plan.melody[s]:
            if step % grid:
                continue
            lane = lane_of(degree, None)
            if lane in last_on_lane and step - last_on_lane[lane] < 1:
                continue
            sustain = 0.0
            if grid == 1 and length >= 4:
                sustain = (length - 2) * plan.step_ms(s)
            t = plan.time_of(s, step)
            notes.append([round(t, 3), lane, round(sustain, 3)])
            last_on_lane[lane] = step + (length - 1 if sustain else 0)
        section = {"sectionNotes": notes, "lengthInSteps": 16, "typeOfSection": 0,
                   "mustHitSection": plan.owners[s], "bpm": plan.section_bpm[s],
                   "changeBPM": bool(plan.change and s == plan.change[0]), "altAnim": plan.alt[s]}
        sections.append(section)
    song = {"song": plan.name, "notes": sections, "bpm": float(plan.bpm), "needsVoices": True,
            "speed": plan.speed, "player1": plan.p1, "player2": plan.p2, "gfVersion": plan.gf,
            "stage": plan.stage, "validScore": True}
    if plan.style:
        song["noteStyle"] = plan.style
    return json.dumps({"song": song}, indent=1, sort_keys=True) + "\n"


# The peaks of the two tracks, which the game plays at once at full volume:
# together (with the encoder's overshoot) they stay under full scale.
INST_PEAK = 0.48
VOICES_PEAK = 0.45


def render_inst(plan):
    rnd = seeding.nprng("inst:" + plan.folder)
    track = audio.seconds(plan.length / 1000.0)
    k, hats = audio.kick(), [audio.hat(rnd) for _ in range(4)]
    sn = [audio.snare(rnd) for _ in range(3)]
    bass_wave = "tri" if plan.style != "pixel" else "square"
    for s in range(plan.sections):
        beat_ms = 4 * plan.step_ms(s)
        for beat in range(4):
            t = plan.time_of(s, beat * 4)
            at = int(t / 1000.0 * audio.RATE)
            root = plan.pitch(plan.chord_root(s, beat), s, octave=-12)
            if s > 0 or beat >= 2:
                audio.mix_into(track, k if beat % 2 == 0 else sn[beat % 3] * 0.8, at)
            for half in range(2):
                h_at = int((t + half * beat_ms / 2) / 1000.0 * audio.RATE)
                audio.mix_into(track, hats[(beat * 2 + half) % 4], h_at, pan=0.3)
                audio.mix_into(track, audio.tone(audio.freq(root), beat_ms / 2000.0 * 0.9, bass_wave, 0.22,
                                                 release=0.04), h_at)
            if beat == 0:
                for n, d in enumerate((0, 2, 4)):
                    p = plan.pitch(plan.chord_root(s, 0) + d, s, octave=0)
                    audio.mix_into(track, audio.tone(audio.freq(p), beat_ms * 4 / 1000.0, "saw", 0.05,
                                                     attack=0.05, release=0.3), at, pan=(n - 1) * 0.5)
    return audio.normalise(track, INST_PEAK)


VOWELS = "aeiou"


def render_voices(plan):
    track = audio.seconds(plan.length / 1000.0)
    for s in range(plan.sections):
        for i, (step, degree, length) in enumerate(plan.melody[s]):
            player = plan.owners[s]
            octave = 12 if player else 0
            p = plan.pitch(degree, s, octave=octave)
            dur = max(0.08, length * plan.step_ms(s) / 1000.0 * 0.92)
            vowel = VOWELS[(s * 7 + i) % 5]
            v = audio.voice(audio.freq(p), dur, vowel, 0.3, bright=1.3 if player else 0.8)
            at = int(plan.time_of(s, step) / 1000.0 * audio.RATE)
            audio.mix_into(track, v, at, pan=0.35 if player else -0.35)
    return audio.normalise(track, VOICES_PEAK)


def plans():
    return [Plan(s) for s in SONGS]

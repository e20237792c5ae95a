#!/usr/bin/env python3
"""Writes the seed charts of tests/corpus/chart/: small valid charts, a
generated 10 000-note chart (deterministic), and hostile inputs. The chart
fuzz target starts from these; test_chart_corpus replays them."""
import json
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "corpus", "chart")


def section(notes, steps=16, must_hit=True, change=None):
    s = {"sectionNotes": notes, "lengthInSteps": steps, "mustHitSection": must_hit, "typeOfSection": 0}
    if change is not None:
        s["changeBPM"] = True
        s["bpm"] = change
    return s


def chart(name, bpm, sections, **extra):
    song = {"song": name, "notes": sections, "bpm": bpm, "needsVoices": True, "speed": 2.2,
            "player1": "bf", "player2": "dad", "validScore": True}
    song.update(extra)
    return json.dumps({"song": song})


def many_notes(count):
    rng = random.Random(34)
    sections, notes, time = [], [], 0.0
    step_ms = 60000 / 150 / 4
    for i in range(count):
        time += step_ms * rng.choice([1, 1, 2, 4])
        notes.append([round(time, 3), rng.randrange(8), rng.choice([0, 0, 0, round(step_ms * 4, 3)])])
        if len(notes) == 16:
            sections.append(section(notes, must_hit=rng.random() < 0.5))
            notes = []
    if notes:
        sections.append(section(notes))
    return chart("Generated", 150, sections, stage="stage", gfVersion="gf", noteStyle="normal")


SEEDS = {
    "small": chart("Tutorial", 100, [section([[0, 0, 0], [600, 5, 300]]), section([[2400.5, 2, 0]], must_hit=False)]),
    "tempo-changes": chart("Changes", 120, [section([]), section([], change=180), section([], 24, change=90)]),
    "stray-text": chart("Stray", 150, [section([[0, 1, 0]])]) + "\r\n\x1a garbage ]]",
    "stray-brace": chart("Stray", 150, []) + "}x",
    "white-space": " \t\n" + chart("Spaced", 150, []) + "\n\n  ",
    "notes-10000": many_notes(10000),
    "unclosed": '{"song": 1',
    "unclosed-chart": '{"song": {"bpm": 1}',
    "root-array": "[]",
    "no-song": '{"Song": {"bpm": 120}}',
    "song-number": '{"song": 1}',
    "nesting": "[" * 100000 + "}",
    "byte-ff": '{"song": {"song": "\xff"}}',
    "bpm-zero": chart("Zero", 0, [section([]), section([], change=120)]),
    "bpm-negative": chart("Negative", -100, [section([]), section([], change=120)]),
    "notes-string": '{"song": {"bpm": 120, "notes": "sections"}}',
    "section-number": '{"song": {"bpm": 120, "notes": [5, null, [1], {"changeBPM": true, "bpm": 60}]}}',
    "length-huge": '{"song": {"bpm": 120, "notes": [{"lengthInSteps": 1e300}, {"changeBPM": 1, "bpm": 60}]}}',
    "number-overflow": '{"song": {"bpm": 1e400}}',
    "empty": "",
}


def held_minutes(count, per_section=6):
    """count notes each held for a minute, in sections as an editor writes them."""
    sections = []
    for first in range(0, count, per_section):
        notes = [[i * 100.0, i % 8, 60000] for i in range(first, min(count, first + per_section))]
        sections.append(section(notes, must_hit=len(sections) % 2 == 0) | {"bpm": 1000, "changeBPM": False,
                                                                          "altAnim": False})
    return chart("Held", 1000, sections, stage="stage", gfVersion="gf")


# The reproducers of faults (tests/corpus/README.md): tempos whose beat never
# ends, and a chart of about 3 KB, every value within its bound, whose holds
# make 196 000 hold pieces.
REPRODUCERS = {
    "chart-bpm-0.json": chart("Zero Tempo", 0, [section([[0, 0, 0], [600, 1, 0]])]),
    "chart-bpm-1e-300.json": chart("Tiny Tempo", 1e-300, [section([[0, 0, 0], [600, 1, 0]])]),
    "chart-bpm-word.json": chart("Worded Tempo", "fast", [section([[0, 0, 0], [600, 1, 0]])]),
    "chart-holds-196000-pieces.json": held_minutes(49),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in {**SEEDS, **REPRODUCERS}.items():
        data = text.encode("latin-1") if name == "byte-ff" else text.encode("utf-8")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

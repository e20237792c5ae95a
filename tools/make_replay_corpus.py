#!/usr/bin/env python3
"""Writes the seed replays of tests/corpus/replay/: a small replay, a recorded
run of 2 000 judged notes and 500 analysed presses (deterministic, with every
window bound and the doubles either side of it), and hostile inputs: broken
and deep JSON, huge lists, and wrong kinds at every key and in every entry.
The replay fuzz target starts from these; test_replay_corpus replays them."""
import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "corpus", "replay")
KEYS = ["timestamp", "noteSpeed", "replayGameVer", "songNotes", "sf", "ana", "isDownscroll", "songDiff",
        "songName", "songJudgements"]


def dump(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False, allow_nan=False)


def replay(notes, judgements, presses, sf=10, name="Test Song"):
    return {"timestamp": "2021-07-29 18:05:09", "noteSpeed": 2.2, "replayGameVer": "1.2", "songNotes": notes,
            "sf": sf, "ana": {"anaArray": presses}, "isDownscroll": False, "songDiff": 2, "songName": name,
            "songJudgements": judgements}


def judge(ms, ts):
    name = "sick"
    if 135 * ts <= ms <= 166 * ts: name = "shit"
    if 90 * ts <= ms < 135 * ts: name = "bad"
    if 45 * ts <= ms < 90 * ts: name = "good"
    if -45 * ts <= ms < 45 * ts: name = "sick"
    if -90 * ts < ms <= -45 * ts: name = "good"
    if -135 * ts < ms <= -90 * ts: name = "bad"
    if -166 * ts < ms <= -135 * ts: name = "shit"
    return name


def recorded_run(sf=10, entries=2000, presses=500):
    rng = random.Random(35)
    zone = math.floor(sf / 60 * 1000)
    ts = zone / 166
    bounds = []
    for b in (45 * ts, 90 * ts, 135 * ts, 166 * ts, -45 * ts, -90 * ts, -135 * ts, -166 * ts):
        bounds += [b, math.nextafter(b, math.inf), math.nextafter(b, -math.inf)]
    notes, judgements, time = [], [], 0.0
    for i in range(entries):
        time += rng.uniform(20, 400)
        lane = rng.randrange(4)
        if i >= len(bounds) and rng.random() < 0.1:
            notes.append([time, 0, lane, zone])
            judgements.append("miss")
            continue
        piece = i >= len(bounds) and rng.random() < 0.15
        offset = bounds[i] if i < len(bounds) else rng.uniform(-zone, 1.5 * zone if piece else zone)
        notes.append([time, -1 if piece else rng.choice([0, 150, 300.0]), lane, offset])
        judgements.append(judge(offset, ts))
    ana = []
    for _ in range(presses):
        hit_time = rng.uniform(0, time)
        hit = rng.random() < 0.7
        nearest = [hit_time - rng.uniform(-zone, zone), rng.randrange(4), 0] if hit else None
        ana.append({"hitTime": hit_time, "nearestNote": nearest, "hit": hit, "hitJudge": "good" if hit else "miss",
                    "key": rng.randrange(4)})
    return dump(replay(notes, judgements, ana, sf))


def every_key(value):
    return dump({key: value for key in KEYS})


def nested(depth):
    return '{"songNotes":' + "[" * (depth - 1) + "]" * (depth - 1) + "}"


SMALL = replay([[1000.5, 0, 1, 12.25], [1200.0, -1, 2, -3], [1500, 0, 3, 166]], ["sick", "sick", "miss"],
               [{"hitTime": 1000.5, "nearestNote": [1000.5, 1, 0], "hit": True, "hitJudge": "sick", "key": 1},
                {"hitTime": 1499.75, "nearestNote": None, "hit": False, "hitJudge": "miss", "key": 3}])

SEEDS = {
    "small": dump(SMALL),
    "fixture-run": recorded_run(),
    "empty": "",
    "not-json": "replay",
    "root-array": "[]",
    "root-string": '"replay"',
    "root-number": "5",
    "unclosed": '{"songNotes": [[1, 2',
    "nesting-deep": "[" * 100000,
    "nesting-at-cap": nested(256),
    "nesting-past-cap": nested(257),
    "huge-notes": dump({"songNotes": [[i, 0, i % 4, 0] for i in range(10000)], "sf": 10}),
    "huge-judgements": dump({"songJudgements": ["sick"] * 20000}),
    "huge-ana": dump({"ana": {"anaArray": [5] * 50000}}),
    "kinds-null": every_key(None),
    "kinds-bool": every_key(True),
    "kinds-number": every_key(-1.5),
    "kinds-string": every_key("x"),
    "kinds-array": every_key([[1, 2, 3, 4]]),
    "kinds-object": every_key({"anaArray": [], "0": 1}),
    "entries-wrong": dump({
        "songNotes": [None, True, 1, "x", {}, [], [1], [1, 2, 3], [1, "2", 3, 4], [1, 2, 3, None],
                      [1e308, -1e308, 0, -0.0], [[1], 2, 3, 4]],
        "songJudgements": [1, None, ["sick"], {"a": 1}, "sick"],
        "sf": 2147483648,
        "ana": {"anaArray": [None, 1, "x", [], {}, {"hitTime": "1", "hit": 1, "hitJudge": 2, "key": "0"},
                             {"hitTime": 1, "hit": True, "hitJudge": "sick", "key": 1e300, "nearestNote": "n"},
                             {"hitTime": 1, "hit": False, "hitJudge": "miss", "key": -3,
                              "nearestNote": [1, None, 3]}]}}),
    "ana-not-object": dump({"ana": [1, 2], "songNotes": [[1, 2, 3, 4]]}),
    "ana-array-text": dump({"ana": {"anaArray": "presses"}}),
    "duplicate-keys": '{"sf": 5, "sf": 20, "songNotes": [], "songNotes": [[1, 2, 3, 4]], "ana": {}, "ana": null}',
    "number-overflow": '{"sf": 1e999, "songNotes": [[1e999, -1e999, 1e-999, 123456789012345678901234567890]]}',
    "utf8-invalid": b'{"songName": "\xff\xfe"}',
    "utf8-escapes": dump({"songName": "\u0000\u001f\"\\/\U0001F3B5 Song", "songJudgements": ["\ud7ff"]}),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, content in SEEDS.items():
        data = content if isinstance(content, bytes) else content.encode("utf-8")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

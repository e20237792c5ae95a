#!/usr/bin/env python3
"""Writes the seed files of tests/corpus/stepchart/: the reader's cases (a
single-pad file, measures between "," lines, a last measure closed by ";",
short files, carriage returns) and a 100 000-line chart. The step-chart fuzz
target starts from these; test_fuzz_corpus replays them."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "corpus", "stepchart")

HEADER = "#TITLE:Song;\n#ARTIST:Someone;\n#CREDIT:a:b;\n#BPMS:0.000=120.000;\n#SAMPLESTART:1;\n\n"


def chart(kind, body):
    return HEADER + "//--- chart ---\n#NOTES:\n     " + kind + "\n     x:\n     Beginner:\n     1:\n     0,0:\n" + body


def measures(count, rows=4):
    out = []
    for m in range(count):
        out += ["".join("1" if (r + m) % 8 == c else "0" for c in range(8)) for r in range(rows)]
        out.append(",")
    return "\n".join(out) + "\n;\n"


SEEDS = {
    "single-pad": chart("dance-single:", measures(2)),
    "three-measures": chart("dance-double:", measures(3)),
    "closed-by-semicolon": chart("dance-double:", "10000000\n,\n00000001\n;\n\n#NEXT:x;\n"),
    "empty": "",
    "one-line": "#TITLE:x;",
    "four-lines": "a\n//\nb\nc",
    "double-short": HEADER + "//\n#NOTES:\n dance-double:\n x:\n",
    "crlf": chart("dance-double:", measures(2)).replace("\n", "\r\n"),
    "no-comment": HEADER * 3,
    "only-separators": chart("dance-double:", ",\n" * 50 + ";\n"),
    "hundred-thousand-lines": chart("dance-double:", measures(20000)),
}

# The reproducers of faults (tests/corpus/README.md): a chart of 107 measures
# saved with "\r\n" line ends, and one that opens with comment lines.
REPRODUCERS = {
    "stepchart-crlf-107-measures.sm": chart("dance-double:", measures(107)).replace("\n", "\r\n"),
    "stepchart-opens-with-comments.sm": "// Made by hand for the game's tests\n// (a comment line, then another)\n\n"
    + chart("dance-double:", measures(3)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in {**SEEDS, **REPRODUCERS}.items():
        with open(os.path.join(OUT, name), "w", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()

"""The intro mod's merge and append files: each combines with one of the
game's own texts in a way a player sees (README.md, "Mods").

The mod loader picks the format by the file's extension: "txt" texts are
plain text (appended to, never merged), "json" and "xml" have merge and
append rules of their own. The game reads no ".csv" or ".tsv" text, and a
JSON append only adds members beside a chart's "song", which the chart
reader never looks at, so the mod has no files of those kinds.
"""
import json

# Two more lines for the title's intro (one is picked at random per start).
INTRO_LINES = ["merged in--by the intro mod", "one more line--from a mod"]

# A second free-play row for Fresh, with the icon of the singer the chart
# merge below gives it.
FREEPLAY_ROW = "Fresh:mom:2"

# Fresh sung against Mom on every difficulty: the payload object is merged
# into each chart's "song" object, member by member, the other members kept.
FRESH_CHARTS = ["fresh-easy", "fresh", "fresh-hard"]
FRESH_MERGE = {"merge": [{"target": "song", "payload": {"player2": "mom"}}]}

# The title logo drawn 80 px further right in every frame: a merge element
# without a key selects every frame of the atlas, and the frame attributes
# are copied onto each.
LOGO_SHIFT = 80
LOGO_MERGE = """<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas>
  <SubTexture frameX="-{shift}" frameY="0" frameWidth="{width}" frameHeight="600">
    <merge/>
  </SubTexture>
</TextureAtlas>
""".format(shift=LOGO_SHIFT, width=900 + LOGO_SHIFT)

# An XML append wraps the atlas and the appended elements in one "data"
# element, whose own frames (these) are the ones the atlas reader sees: the
# title's prompt waits lit (the yellow row) instead of blinking blue.
PROMPT_APPEND = """<?xml version="1.0" encoding="utf-8"?>
<data>
  <SubTexture name="Press Enter to Begin0000" x="0" y="204" width="1160" height="100"/>
  <SubTexture name="Press Enter to Begin0001" x="0" y="204" width="1160" height="100"/>
  <SubTexture name="ENTER PRESSED0000" x="0" y="204" width="1160" height="100"/>
  <SubTexture name="ENTER PRESSED0001" x="0" y="306" width="1160" height="100"/>
</data>
"""


def build(reg, write_text):
    files = [
        # Like the game's own intro text, no line ending after the last line
        # (the append puts one between the two texts).
        ("mod-append-text", "_append/data/introText.txt", "\n".join(INTRO_LINES)),
        ("mod-append-list", "_append/data/freeplaySonglist.txt", FREEPLAY_ROW + "\n"),
    ] + [
        ("mod-merge-json", "_merge/data/fresh/%s.json" % chart, json.dumps(FRESH_MERGE, indent=2) + "\n")
        for chart in FRESH_CHARTS
    ] + [
        ("mod-merge-xml", "_merge/images/MarloLogoBumpin.xml", LOGO_MERGE),
        ("mod-append-xml", "_append/images/titleEnter.xml", PROMPT_APPEND),
    ]
    for kind, rel, text in files:
        reg.file(kind, "mod", "mods/introMod/" + rel, "Modkit", lambda p, text=text: write_text(p, text))

"""The character atlases the character catalogue reads: for each atlas its
key, library, format, the animations the catalogue adds (name, prefix,
indices) and the look of our own figure drawn into it.

Prefixes and index lists are exactly those the play state's character
catalogue, the menu characters, the title and loading screens, the stage
dancers and the background girls ask for; every other choice here (colours,
shapes, frame counts of prefix animations) is ours.
"""

BF_ROWS = [
    ("idle", "BF idle dance", None),
    ("singUP", "BF NOTE UP0", None),
    ("singLEFT", "BF NOTE LEFT0", None),
    ("singRIGHT", "BF NOTE RIGHT0", None),
    ("singDOWN", "BF NOTE DOWN0", None),
    ("singUPmiss", "BF NOTE UP MISS", None),
    ("singLEFTmiss", "BF NOTE LEFT MISS", None),
    ("singRIGHTmiss", "BF NOTE RIGHT MISS", None),
    ("singDOWNmiss", "BF NOTE DOWN MISS", None),
    ("hey", "BF HEY", None),
    ("firstDeath", "BF dies", None),
    ("deathLoop", "BF Dead Loop", None),
    ("deathConfirm", "BF Dead confirm", None),
    ("scared", "BF idle shaking", None),
]

BF_PIXEL = [
    ("idle", "BF IDLE", None),
    ("singUP", "BF UP NOTE", None),
    ("singLEFT", "BF LEFT NOTE", None),
    ("singRIGHT", "BF RIGHT NOTE", None),
    ("singDOWN", "BF DOWN NOTE", None),
    ("singUPmiss", "BF UP MISS", None),
    ("singLEFTmiss", "BF LEFT MISS", None),
    ("singRIGHTmiss", "BF RIGHT MISS", None),
    ("singDOWNmiss", "BF DOWN MISS", None),
]

BF_PIXEL_DEAD = [
    ("singUP", "BF Dies pixel", None),
    ("firstDeath", "BF Dies pixel", None),
    ("deathLoop", "Retry Loop", None),
    ("deathConfirm", "RETRY CONFIRM", None),
]

DANCE_LEFT = [30] + list(range(0, 15))
DANCE_RIGHT = list(range(15, 30))

GF_SET = [
    ("cheer", "GF Cheer", None),
    ("singLEFT", "GF left note", None),
    ("singRIGHT", "GF Right Note", None),
    ("singUP", "GF Up Note", None),
    ("singDOWN", "GF Down Note", None),
    ("sad", "gf sad", list(range(0, 13))),
    ("danceLeft", "GF Dancing Beat", DANCE_LEFT),
    ("danceRight", "GF Dancing Beat", DANCE_RIGHT),
    ("hairBlow", "GF Dancing Beat Hair blowing", [0, 1, 2, 3]),
    ("hairFall", "GF Dancing Beat Hair Landing", list(range(0, 12))),
    ("scared", "GF FEAR", None),
]

GF_CAR = [
    ("singUP", "GF Dancing Beat Hair blowing CAR", [0]),
    ("danceLeft", "GF Dancing Beat Hair blowing CAR", DANCE_LEFT),
    ("danceRight", "GF Dancing Beat Hair blowing CAR", DANCE_RIGHT),
]

GF_PIXEL = [
    ("singUP", "GF IDLE", [2]),
    ("danceLeft", "GF IDLE", DANCE_LEFT),
    ("danceRight", "GF IDLE", DANCE_RIGHT),
]


def sings(who, up, right, down, left, idle):
    return [("idle", idle, None), ("singUP", up, None), ("singRIGHT", right, None),
            ("singDOWN", down, None), ("singLEFT", left, None)]


MARLO = sings("marlo", "Marlo Up", "Marlo Right", "Marlo Down", "Marlo Left", "Marlo Idle")
FERRIS = sings("ferris", "Ferris Up", "Ferris Right", "Ferris Down", "Ferris Left", "Ferris Idle")
DAD = sings("dad", "Dad Sing Note UP", "Dad Sing Note RIGHT", "Dad Sing Note DOWN", "Dad Sing Note LEFT",
            "Dad idle dance")
MOM = [("idle", "Mom Idle", None), ("singUP", "Mom Up Pose", None), ("singDOWN", "MOM DOWN POSE", None),
       ("singLEFT", "Mom Left Pose", None), ("singRIGHT", "Mom Pose Left", None)]
MONSTER = [("idle", "monster idle", None), ("singUP", "monster up note", None), ("singDOWN", "monster down", None),
           ("singLEFT", "Monster left note", None), ("singRIGHT", "Monster Right note", None)]
PARENTS = [
    ("idle", "Parent Christmas Idle", None),
    ("singUP", "Parent Up Note Dad", None),
    ("singDOWN", "Parent Down Note Dad", None),
    ("singLEFT", "Parent Left Note Dad", None),
    ("singRIGHT", "Parent Right Note Dad", None),
    ("singUP-alt", "Parent Up Note Mom", None),
    ("singDOWN-alt", "Parent Down Note Mom", None),
    ("singLEFT-alt", "Parent Left Note Mom", None),
    ("singRIGHT-alt", "Parent Right Note Mom", None),
]
# The left and right poses trade prefixes by the player flag; the atlas holds
# both prefixes either way.
ROOK = [
    ("idle", "Rook Idle Dance", None),
    ("singUP", "rook Up note0", None),
    ("singDOWN", "Rook Down Note0", None),
    ("singLEFT", "Rook NOTE LEFT0", None),
    ("singRIGHT", "Rook Note Right0", None),
    ("singRIGHTmiss", "Rook Note Right Miss", None),
    ("singLEFTmiss", "Rook NOTE LEFT miss", None),
    ("singUPmiss", "rook Up note miss", None),
    ("singDOWNmiss", "Rook Down Note MISS", None),
]
SENPAI = [("idle", "Senpai Idle", None), ("singUP", "SENPAI UP NOTE", None), ("singLEFT", "SENPAI LEFT NOTE", None),
          ("singRIGHT", "SENPAI RIGHT NOTE", None), ("singDOWN", "SENPAI DOWN NOTE", None)]
SENPAI_ANGRY = [("idle", "Angry Senpai Idle", None), ("singUP", "Angry Senpai UP NOTE", None),
                ("singLEFT", "Angry Senpai LEFT NOTE", None), ("singRIGHT", "Angry Senpai RIGHT NOTE", None),
                ("singDOWN", "Angry Senpai DOWN NOTE", None)]
SPIRIT = [("idle", "idle spirit_", None), ("singUP", "up_", None), ("singRIGHT", "right_", None),
          ("singLEFT", "left_", None), ("singDOWN", "spirit down_", None)]
SPOOKY = [
    ("singUP", "spooky UP NOTE", None),
    ("singDOWN", "spooky DOWN note", None),
    ("singLEFT", "note sing left", None),
    ("singRIGHT", "spooky sing right", None),
    ("danceLeft", "spooky dance idle", [0, 2, 6]),
    ("danceRight", "spooky dance idle", [8, 10, 12, 14]),
]

# Looks of our own figures: colours and a few shape switches.
LOOK = {
    "player": dict(skin="#f2c9a0", top="#3aa0e8", legs="#2b3a67", hair="#e84a3a", hat="cap", height=0.82,
                   face="left"),
    "playerX": dict(skin="#d8b08a", top="#3b3b48", legs="#1c1c24", hair="#9be23a", hat="cap", height=0.82,
                    face="left"),
    "playerCar": dict(skin="#f2c9a0", top="#3aa0e8", legs="#2b3a67", hair="#e84a3a", hat="cap", height=0.82,
                      face="left", scarf="#f5d142"),
    "playerWinter": dict(skin="#f2c9a0", top="#2f7fd0", legs="#2b3a67", hair="#e84a3a", hat="beanie", height=0.82,
                         face="left", scarf="#e8e8f0"),
    "marlo": dict(skin="#c99b78", top="#3a9a58", legs="#2d3030", hair="#2a1f1a", hat="hood", height=0.95,
                  face="right"),
    "marloX": dict(skin="#9b7fa8", top="#5a2a7a", legs="#201828", hair="#0e0a12", hat="hood", height=0.95,
                   face="right", eyes="#ff4060"),
    "ferris": dict(skin="#f0c8a8", top="#e8862a", legs="#3d3550", hair="#7a4a22", hat="spiky", height=0.9,
                   face="right", glasses=True),
    "dad": dict(skin="#d9a7c7", top="#5a3c8c", legs="#2a1f44", hair="#1a1424", hat="slick", height=1.0,
                face="right"),
    "mom": dict(skin="#f2d0b8", top="#d0307a", legs="#2a2030", hair="#301028", hat="long", height=0.97,
                face="right"),
    "monster": dict(skin="#b8d86a", top="#c8c0a0", legs="#4a4430", hair="#f0f0d0", hat="spiky", height=1.0,
                    face="right", eyes="#f0e020"),
    "monsterWinter": dict(skin="#b8d86a", top="#d03a3a", legs="#4a4430", hair="#f0f0d0", hat="beanie",
                          height=1.0, face="right", eyes="#f0e020"),
    "rook": dict(skin="#e0b090", top="#b02a2a", legs="#20202a", hair="#2a1a10", hat="cap", height=0.92,
                 face="right"),
    "girl": dict(skin="#f5d5b8", top="#d83040", legs="#802030", hair="#6a2a1a", hat="long", height=0.8,
                 face="right", seat="#3b3b44"),
    "girlWinter": dict(skin="#f5d5b8", top="#b02040", legs="#e8e8f0", hair="#6a2a1a", hat="beanie", height=0.8,
                       face="right", seat="#3b3b44"),
    "speaker": dict(skin=None, top="#3b3b44", legs="#3b3b44", hair=None, hat=None, height=0.8, face="right",
                    seat="#3b3b44"),
    "spookyKids": dict(skin="#e8e0d0", top="#f08a20", legs="#5a3a1a", hair="#e8e8e8", hat="sheet", height=0.6,
                       face="right"),
    "parents": dict(skin="#d9a7c7", top="#b01c2c", legs="#2a1f44", hair="#1a1424", hat="slick", height=1.0,
                    face="right"),
    "senpai": dict(skin="#f4d6b4", top="#e8a0c8", legs="#3a3a68", hair="#f5c842", hat="spiky", height=0.9,
                   face="right"),
    "senpaiAngry": dict(skin="#f0b8a0", top="#e85088", legs="#3a3a68", hair="#f59a42", hat="spiky", height=0.9,
                        face="right"),
    "spirit": dict(skin="#e83050", top="#801020", legs="#401018", hair="#ff8090", hat="spiky", height=0.95,
                   face="right", eyes="#ffffff"),
}

# Atlas key (below "images/"), library, format, animation rows, look, frame
# size, pixel art.
ATLASES = [
    ("characters/BOYFRIEND", "shared", "sparrow", BF_ROWS, "player", (210, 250), False),
    ("characters/bfX", "shared", "sparrow", BF_ROWS, "playerX", (210, 250), False),
    ("characters/bfCar", "shared", "sparrow", BF_ROWS[:9], "playerCar", (210, 250), False),
    ("characters/bfChristmas", "shared", "sparrow", BF_ROWS[:10], "playerWinter", (210, 250), False),
    ("characters/bfPixel", "shared", "sparrow", BF_PIXEL, "player", (40, 44), True),
    ("characters/bfPixelsDEAD", "shared", "sparrow", BF_PIXEL_DEAD, "player", (40, 44), True),
    ("characters/Marlo", "shared", "sparrow", MARLO, "marlo", (210, 320), False),
    ("characters/MarloX", "shared", "sparrow", MARLO, "marloX", (210, 320), False),
    ("characters/Ferris", "shared", "sparrow", FERRIS, "ferris", (210, 310), False),
    ("characters/DADDY_DEAREST", "shared", "sparrow", DAD, "dad", (240, 350), False),
    ("characters/GF_assets", "shared", "sparrow", GF_SET, "girl", (260, 270), False),
    ("characters/gfCar", "shared", "sparrow", GF_CAR, "girl", (260, 270), False),
    ("characters/gfChristmas", "shared", "sparrow", GF_SET, "girlWinter", (260, 270), False),
    ("characters/gfPixel", "shared", "sparrow", GF_PIXEL, "girl", (44, 46), True),
    ("characters/Mom_Assets", "shared", "sparrow", MOM, "mom", (230, 350), False),
    ("characters/momCar", "shared", "sparrow", MOM, "mom", (230, 350), False),
    ("characters/Monster_Assets", "shared", "sparrow", MONSTER, "monster", (240, 350), False),
    ("characters/monsterChristmas", "shared", "sparrow", MONSTER, "monsterWinter", (240, 350), False),
    ("characters/nogf", "shared", "sparrow", GF_SET, "speaker", (260, 270), False),
    ("characters/mom_dad_christmas_assets", "shared", "sparrow", PARENTS, "parents", (420, 350), False),
    ("characters/Rook_BPL_assetss", "shared", "sparrow", ROOK, "rook", (210, 300), False),
    ("characters/senpai", "shared", "sparrow", SENPAI + SENPAI_ANGRY, "senpai", (44, 52), True),
    ("characters/spirit", "shared", "packer", SPIRIT, "spirit", (48, 56), True),
    ("characters/spooky_kids_assets", "shared", "sparrow", SPOOKY, "spookyKids", (260, 250), False),
]

# The looks that change per prefix inside one atlas.
PREFIX_LOOK = {"Angry Senpai": "senpaiAngry", "Parent": "parents"}

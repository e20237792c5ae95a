/*
 * Builds the singer table from constant data and answers lookups in it. Small builder functions
 * make the animation rows, which are gathered in one array per atlas layout; the step lists and
 * the shared name constants follow, and the table at the end ties a key to an atlas, a row set, an
 * opening animation and a step list. Entries hold spans and pointers into those arrays instead of
 * copies, so several keys can share one set, and a change to a shared row reaches every key that
 * uses it. Lookups hand out pointers into the table, which stay valid for the program's whole run.
 */
#include "game/play/CharacterCatalogue.h"

#include <array>

namespace game {

namespace {

using Step = CharacterStep;

// Leaves the index list empty, which is what marks a row as taken by prefix. The row always
// carries an offset pair, even (0, 0); withoutOffset is the way to drop it.
constexpr CharacterAnim byPrefix(const char* name, const char* prefix, bool looped, double x, double y,
                                 int32_t rate = 24) {
  // The values are matched to the struct's fields by position, so a new or moved field in
  // CharacterAnim has to be followed here and in byIndices.
  return {name, prefix, {}, rate, looped, true, x, y, nullptr};
}

// Only a view of the indices is kept, so the array passed in must have static storage, as the
// frame lists below do.
constexpr CharacterAnim byIndices(const char* name, const char* prefix, std::span<const int32_t> indices, bool looped,
                                  double x, double y, int32_t rate = 24) {
  return {name, prefix, indices, rate, looped, true, x, y, nullptr};
}

// Works on its own copy of the row and returns it. The animation still draws at (0, 0), as with a
// stored zero pair, but its name gets no entry in the character's offset map.
constexpr CharacterAnim withoutOffset(CharacterAnim a) {
  a.hasOffset = false;
  a.x = a.y = 0;
  return a;
}

// Adds a second prefix to a finished row. The first prefix stays in force on the opponent's side;
// name, rate, looping and offset are shared by both sides.
constexpr CharacterAnim onPlayerSide(CharacterAnim a, const char* playerPrefix) {
  a.playerPrefix = playerPrefix;
  return a;
}

// Both ends are included: range<0, 3>() holds 0, 1, 2, 3, and the array's size is worked out as 3
// - 0 + 1 = 4.
template <int32_t From, int32_t To>
constexpr std::array<int32_t, To - From + 1> range() {
  std::array<int32_t, To - From + 1> r{};
  // Subtracting From makes the slots start at zero: for range<15, 29>() the number 15 goes to slot
  // 0 and 29 to slot 14.
  for (int32_t i = From; i <= To; ++i) r[size_t(i - From)] = i;
  return r;
}

// The two halves of a sixteen-step dance: frame 30 leads the left half.
constexpr std::array<int32_t, 16> DANCE_LEFT = {30, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// Fifteen frames against the left half's sixteen, as frame 30 belongs to the left. At the default
// rate of 24 that is 0.625 seconds here and about 0.667 there.
constexpr auto DANCE_RIGHT = range<15, 29>();
constexpr auto GF_SAD = range<0, 12>();
// Four frames that the "hairBlow" row loops, so at rate 24 the cycle repeats six times a second.
constexpr auto HAIR_BLOW = range<0, 3>();
constexpr auto HAIR_FALL = range<0, 11>();
constexpr std::array<int32_t, 1> FRAME_0 = {0};
constexpr std::array<int32_t, 1> FRAME_2 = {2};
// Uneven picks from one "spooky dance idle" sequence. Their rows run at rate 12, so the three left
// frames last a quarter of a second and the four right ones a third.
constexpr std::array<int32_t, 3> SPOOKY_LEFT = {0, 2, 6};
constexpr std::array<int32_t, 4> SPOOKY_RIGHT = {8, 10, 12, 14};

// Rows 1-9 are the sing and miss poses every boyfriend atlas has; "bf-car"
// and "bf-christmas" take a leading part of the set.
constexpr std::array<CharacterAnim, 14> BF = {{
    byPrefix("idle", "BF idle dance", false, -5, 0),
    byPrefix("singUP", "BF NOTE UP0", false, -29, 27),
    byPrefix("singLEFT", "BF NOTE LEFT0", false, 12, -6),
    byPrefix("singRIGHT", "BF NOTE RIGHT0", false, -38, -7),
    byPrefix("singDOWN", "BF NOTE DOWN0", false, -10, -50),
    byPrefix("singUPmiss", "BF NOTE UP MISS", false, -29, 27),
    byPrefix("singLEFTmiss", "BF NOTE LEFT MISS", false, 12, 24),
    byPrefix("singRIGHTmiss", "BF NOTE RIGHT MISS", false, -30, 21),
    byPrefix("singDOWNmiss", "BF NOTE DOWN MISS", false, -11, -19),
    byPrefix("hey", "BF HEY", false, 7, 4),
    byPrefix("firstDeath", "BF dies", false, 37, 11),
    byPrefix("deathLoop", "BF Dead Loop", true, 37, 5),
    byPrefix("deathConfirm", "BF Dead confirm", false, 37, 69),
    byPrefix("scared", "BF idle shaking", true, -4, 0),
}};
// Rows "idle" to "singDOWNmiss". The cut is by count, so inserting or reordering rows in the first
// ten of BF changes what this set and the next one contain; new rows belong at the end.
constexpr std::span<const CharacterAnim> BF_CAR = std::span(BF).first(9);
// One row more than the car set: "hey" is the tenth.
constexpr std::span<const CharacterAnim> BF_CHRISTMAS = std::span(BF).first(10);

constexpr std::array<CharacterAnim, 9> BF_PIXEL = {{
    byPrefix("idle", "BF IDLE", false, 0, 0),
    byPrefix("singUP", "BF UP NOTE", false, 0, 0),
    byPrefix("singLEFT", "BF LEFT NOTE", false, 0, 0),
    byPrefix("singRIGHT", "BF RIGHT NOTE", false, 0, 0),
    byPrefix("singDOWN", "BF DOWN NOTE", false, 0, 0),
    byPrefix("singUPmiss", "BF UP MISS", false, 0, 0),
    byPrefix("singLEFTmiss", "BF LEFT MISS", false, 0, 0),
    byPrefix("singRIGHTmiss", "BF RIGHT MISS", false, 0, 0),
    byPrefix("singDOWNmiss", "BF DOWN MISS", false, 0, 0),
}};

// "singUP" and "firstDeath" show the same frames; only "firstDeath" stores an offset. The loop and
// the confirm share the offset -37, so going from one to the other does not shift the picture
// sideways.
constexpr std::array<CharacterAnim, 4> BF_PIXEL_DEAD = {{
    withoutOffset(byPrefix("singUP", "BF Dies pixel", false, 0, 0)),
    byPrefix("firstDeath", "BF Dies pixel", false, 0, 0),
    byPrefix("deathLoop", "Retry Loop", true, -37, 0),
    byPrefix("deathConfirm", "RETRY CONFIRM", false, -37, 0),
}};

// Serves both "marlo" and "marloX", whose atlases must therefore name their frames alike. All five
// rows loop, the sing poses included.
constexpr std::array<CharacterAnim, 5> MARLO = {{
    byPrefix("idle", "Marlo Idle", true, 0, 0),
    byPrefix("singUP", "Marlo Up", true, -49, -5),
    byPrefix("singRIGHT", "Marlo Right", true, 82, -101),
    byPrefix("singDOWN", "Marlo Down", true, -19, -80),
    byPrefix("singLEFT", "Marlo Left", true, 83, -85),
}};

constexpr std::array<CharacterAnim, 5> FERRIS = {{
    byPrefix("idle", "Ferris Idle", true, 0, 0),
    byPrefix("singUP", "Ferris Up", true, -20, 18),
    byPrefix("singRIGHT", "Ferris Right", true, 69, -10),
    byPrefix("singDOWN", "Ferris Down", true, -29, 11),
    byPrefix("singLEFT", "Ferris Left", true, -11, -3),
}};

constexpr std::array<CharacterAnim, 5> DAD = {{
    byPrefix("idle", "Dad idle dance", true, 0, 0),
    byPrefix("singUP", "Dad Sing Note UP", true, -6, 50),
    byPrefix("singRIGHT", "Dad Sing Note RIGHT", true, 0, 27),
    byPrefix("singDOWN", "Dad Sing Note DOWN", true, 0, -30),
    byPrefix("singLEFT", "Dad Sing Note LEFT", true, -10, 10),
}};

// Has no "idle" row: the resting motion is the pair "danceLeft" and "danceRight", cut from one
// frame sequence. Entries using this set must therefore open with a dance name. Three keys share
// it, each with its own atlas.
constexpr std::array<CharacterAnim, 11> GF = {{
    byPrefix("cheer", "GF Cheer", false, 0, 0),
    byPrefix("singLEFT", "GF left note", false, 0, -19),
    byPrefix("singRIGHT", "GF Right Note", false, 0, -20),
    byPrefix("singUP", "GF Up Note", false, 0, 4),
    byPrefix("singDOWN", "GF Down Note", false, 0, -20),
    byIndices("sad", "gf sad", GF_SAD, false, -2, -2),
    byIndices("danceLeft", "GF Dancing Beat", DANCE_LEFT, false, 0, -9),
    byIndices("danceRight", "GF Dancing Beat", DANCE_RIGHT, false, 0, -9),
    byIndices("hairBlow", "GF Dancing Beat Hair blowing", HAIR_BLOW, true, 45, -8),
    byIndices("hairFall", "GF Dancing Beat Hair Landing", HAIR_FALL, false, 0, -9),
    byPrefix("scared", "GF FEAR", true, -2, -17),
}};

// The only sing pose is "singUP", a still of the first frame. The dance halves are cut with the
// same index lists as the full girlfriend set, so a change to those lists alters this set too.
constexpr std::array<CharacterAnim, 3> GF_CAR = {{
    withoutOffset(byIndices("singUP", "GF Dancing Beat Hair blowing CAR", FRAME_0, false, 0, 0)),
    byIndices("danceLeft", "GF Dancing Beat Hair blowing CAR", DANCE_LEFT, false, 0, 0),
    byIndices("danceRight", "GF Dancing Beat Hair blowing CAR", DANCE_RIGHT, false, 0, 0),
}};

constexpr std::array<CharacterAnim, 3> GF_PIXEL = {{
    withoutOffset(byIndices("singUP", "GF IDLE", FRAME_2, false, 0, 0)),
    byIndices("danceLeft", "GF IDLE", DANCE_LEFT, false, 0, 0),
    byIndices("danceRight", "GF IDLE", DANCE_RIGHT, false, 0, 0),
}};

// The right-hand pose takes the frames named "Mom Pose Left", as the atlas has them.
constexpr std::array<CharacterAnim, 5> MOM = {{
    byPrefix("idle", "Mom Idle", false, 0, 0),
    byPrefix("singUP", "Mom Up Pose", false, 14, 71),
    byPrefix("singDOWN", "MOM DOWN POSE", false, 20, -160),
    byPrefix("singLEFT", "Mom Left Pose", false, 250, -23),
    byPrefix("singRIGHT", "Mom Pose Left", false, 10, -60),
}};

constexpr std::array<CharacterAnim, 5> MONSTER = {{
    byPrefix("idle", "monster idle", false, 0, 0),
    byPrefix("singUP", "monster up note", false, -20, 50),
    byPrefix("singDOWN", "monster down", false, -30, -40),
    byPrefix("singLEFT", "Monster left note", false, -30, 0),
    byPrefix("singRIGHT", "Monster Right note", false, -51, 0),
}};
// Stored after the rows' own offsets, so it wins: "singDOWN" goes from (-30, -40) to (-40, -94)
// for the Christmas key, while plain "monster" keeps the first pair.
constexpr std::array<CharacterOffset, 1> MONSTER_CHRISTMAS_OFFSETS = {{{"singDOWN", -40, -94}}};

// Each direction comes twice: the plain name takes the frames ending in "Dad", the "-alt" name
// those ending in "Mom". The offsets are nearly equal but not identical, so neither group can be
// derived from the other.
constexpr std::array<CharacterAnim, 9> PARENTS = {{
    byPrefix("idle", "Parent Christmas Idle", false, 0, 0),
    byPrefix("singUP", "Parent Up Note Dad", false, -47, 24),
    byPrefix("singDOWN", "Parent Down Note Dad", false, -31, -29),
    byPrefix("singLEFT", "Parent Left Note Dad", false, -30, 16),
    byPrefix("singRIGHT", "Parent Right Note Dad", false, -1, -23),
    byPrefix("singUP-alt", "Parent Up Note Mom", false, -47, 24),
    byPrefix("singDOWN-alt", "Parent Down Note Mom", false, -30, -27),
    byPrefix("singLEFT-alt", "Parent Left Note Mom", false, -30, 15),
    byPrefix("singRIGHT-alt", "Parent Right Note Mom", false, -1, -24),
}};

// The side poses take the other side's frames when Rook sings for the opponent.
constexpr std::array<CharacterAnim, 9> ROOK = {{
    byPrefix("idle", "Rook Idle Dance", true, 0, 0),
    byPrefix("singUP", "rook Up note0", false, -29, 27),
    byPrefix("singDOWN", "Rook Down Note0", false, 200, -70),
    onPlayerSide(byPrefix("singLEFT", "Rook Note Right0", false, 65, 9), "Rook NOTE LEFT0"),
    onPlayerSide(byPrefix("singRIGHT", "Rook NOTE LEFT0", false, -68, -7), "Rook Note Right0"),
    onPlayerSide(byPrefix("singRIGHTmiss", "Rook NOTE LEFT miss", false, -60, 41), "Rook Note Right Miss"),
    onPlayerSide(byPrefix("singLEFTmiss", "Rook Note Right Miss", false, 62, 64), "Rook NOTE LEFT miss"),
    byPrefix("singUPmiss", "rook Up note miss", true, -19, 67),
    byPrefix("singDOWNmiss", "Rook Down Note MISS", true, 210, -28),
}};

constexpr std::array<CharacterAnim, 5> SENPAI = {{
    byPrefix("idle", "Senpai Idle", false, 0, 0),
    byPrefix("singUP", "SENPAI UP NOTE", false, 5, 37),
    byPrefix("singLEFT", "SENPAI LEFT NOTE", false, 40, 0),
    byPrefix("singRIGHT", "SENPAI RIGHT NOTE", false, 0, 0),
    byPrefix("singDOWN", "SENPAI DOWN NOTE", false, 14, 0),
}};

// Read from the same atlas image as SENPAI, with the same offsets; the prefixes alone select the
// angry frames.
constexpr std::array<CharacterAnim, 5> SENPAI_ANGRY = {{
    byPrefix("idle", "Angry Senpai Idle", false, 0, 0),
    byPrefix("singUP", "Angry Senpai UP NOTE", false, 5, 37),
    byPrefix("singLEFT", "Angry Senpai LEFT NOTE", false, 40, 0),
    byPrefix("singRIGHT", "Angry Senpai RIGHT NOTE", false, 0, 0),
    byPrefix("singDOWN", "Angry Senpai DOWN NOTE", false, 14, 0),
}};

// Even "idle" is drawn away from the origin here, so the sing offsets make sense only relative to
// (-220, -280): "singUP" moves by 40 on the y value, not by -240.
constexpr std::array<CharacterAnim, 5> SPIRIT = {{
    byPrefix("idle", "idle spirit_", false, -220, -280),
    byPrefix("singUP", "up_", false, -220, -240),
    byPrefix("singRIGHT", "right_", false, -220, -280),
    byPrefix("singLEFT", "left_", false, -200, -280),
    byPrefix("singDOWN", "spirit down_", false, 170, 110),
}};

// Another set without "idle", so its entry opens with "danceRight". The trailing 12 on the dance
// rows replaces the default rate of 24.
constexpr std::array<CharacterAnim, 6> SPOOKY = {{
    byPrefix("singUP", "spooky UP NOTE", false, -20, 26),
    byPrefix("singDOWN", "spooky DOWN note", false, -50, -130),
    byPrefix("singLEFT", "note sing left", false, 130, -10),
    byPrefix("singRIGHT", "spooky sing right", false, -130, -14),
    byIndices("danceLeft", "spooky dance idle", SPOOKY_LEFT, false, 0, 0, 12),
    byIndices("danceRight", "spooky dance idle", SPOOKY_RIGHT, false, 0, 0, 12),
}};

constexpr std::array<Step, 1> PLAY = {Step::PlayInitial};
constexpr std::array<Step, 2> PLAY_FLIPPED = {Step::PlayInitial, Step::FlipX};
// The order matters: the hitbox is first brought to the enlarged size, and only then are 100 taken
// off its width and height. Updating the hitbox after the shrink would measure it anew and lose
// the reduction.
constexpr std::array<Step, 6> BF_PIXEL_STEPS = {Step::PixelScale, Step::UpdateHitbox, Step::PlayInitial,
                                                Step::ShrinkHitbox, Step::NoAntialiasing, Step::FlipX};
// The dead pixel boyfriend also starts "firstDeath" before its offsets are
// stored; the same animation is played again here, so that first play is
// left out.
constexpr std::array<Step, 5> BF_PIXEL_DEAD_STEPS = {Step::PlayInitial, Step::PixelScale, Step::UpdateHitbox,
                                                     Step::NoAntialiasing, Step::FlipX};
// Scales by the play state's current zoom instead of the fixed factor 6 of the other pixel lists,
// so the size depends on that value when the steps run.
constexpr std::array<Step, 4> GF_PIXEL_STEPS = {Step::PlayInitial, Step::PixelZoom, Step::UpdateHitbox,
                                                Step::NoAntialiasing};
// Shared by both senpai entries. The hitbox update has to follow the scaling, or it would still
// have the atlas's small size.
constexpr std::array<Step, 4> PIXEL_SINGER = {Step::PlayInitial, Step::PixelScale, Step::UpdateHitbox,
                                              Step::NoAntialiasing};
// The same steps as PIXEL_SINGER, but sized before the first animation is played.
constexpr std::array<Step, 4> SPIRIT_STEPS = {Step::PixelScale, Step::UpdateHitbox, Step::PlayInitial,
                                              Step::NoAntialiasing};

constexpr const char* SHARED = "shared";
constexpr const char* NONE = nullptr;
constexpr AtlasFormat SPARROW = AtlasFormat::Sparrow;

// The source lines of the two boyfriend atlases' frame-count reports.
constexpr int32_t BF_FRAME_COUNT_LINE = 304;
constexpr int32_t BF_X_FRAME_COUNT_LINE = 537;

// Fields are given by position. The array's size is written out: more rows than it says do not
// compile, and fewer would leave entries with a null key, which the lookup cannot compare. Each
// opening animation must be a name found in the entry's own row set.
const std::array<CharacterEntry, 25> CATALOGUE = {{
    {"bf", "characters/BOYFRIEND", SHARED, SPARROW, BF, {}, "idle", PLAY_FLIPPED, BF_FRAME_COUNT_LINE},
    {"bf-X", "characters/bfX", SHARED, SPARROW, BF, {}, "idle", PLAY_FLIPPED, BF_X_FRAME_COUNT_LINE},
    {"bf-car", "characters/bfCar", NONE, SPARROW, BF_CAR, {}, "idle", PLAY_FLIPPED, 0},
    {"bf-christmas", "characters/bfChristmas", NONE, SPARROW, BF_CHRISTMAS, {}, "idle", PLAY_FLIPPED, 0},
    {"bf-pixel", "characters/bfPixel", NONE, SPARROW, BF_PIXEL, {}, "idle", BF_PIXEL_STEPS, 0},
    {"bf-pixel-dead", "characters/bfPixelsDEAD", NONE, SPARROW, BF_PIXEL_DEAD, {}, "firstDeath", BF_PIXEL_DEAD_STEPS, 0},
    {"marlo", "characters/Marlo", SHARED, SPARROW, MARLO, {}, "idle", PLAY, 0},
    {"marloX", "characters/MarloX", SHARED, SPARROW, MARLO, {}, "idle", PLAY, 0},
    {"ferris", "characters/Ferris", SHARED, SPARROW, FERRIS, {}, "idle", PLAY, 0},
    {"dad", "characters/DADDY_DEAREST", SHARED, SPARROW, DAD, {}, "idle", PLAY, 0},
    {"gf", "characters/GF_assets", NONE, SPARROW, GF, {}, "danceRight", PLAY, 0},
    {"gf-car", "characters/gfCar", NONE, SPARROW, GF_CAR, {}, "danceRight", PLAY, 0},
    {"gf-christmas", "characters/gfChristmas", NONE, SPARROW, GF, {}, "danceRight", PLAY, 0},
    {"gf-pixel", "characters/gfPixel", NONE, SPARROW, GF_PIXEL, {}, "danceRight", GF_PIXEL_STEPS, 0},
    {"mom", "characters/Mom_Assets", NONE, SPARROW, MOM, {}, "idle", PLAY, 0},
    {"mom-car", "characters/momCar", NONE, SPARROW, MOM, {}, "idle", PLAY, 0},
    {"monster", "characters/Monster_Assets", NONE, SPARROW, MONSTER, {}, "idle", PLAY, 0},
    {"monster-christmas", "characters/monsterChristmas", NONE, SPARROW, MONSTER, MONSTER_CHRISTMAS_OFFSETS, "idle", PLAY, 0},
    {"no-gf", "characters/nogf", NONE, SPARROW, GF, {}, "danceRight", PLAY, 0},
    {"parents-christmas", "characters/mom_dad_christmas_assets", NONE, SPARROW, PARENTS, {}, "idle", PLAY, 0},
    {"rook", "characters/Rook_BPL_assetss", NONE, SPARROW, ROOK, {}, "idle", PLAY_FLIPPED, 0},
    {"senpai", "characters/senpai", NONE, SPARROW, SENPAI, {}, "idle", PIXEL_SINGER, 0},
    {"senpai-angry", "characters/senpai", NONE, SPARROW, SENPAI_ANGRY, {}, "idle", PIXEL_SINGER, 0},
    {"spirit", "characters/spirit", NONE, AtlasFormat::Packer, SPIRIT, {}, "idle", SPIRIT_STEPS, 0},
    {"spooky", "characters/spooky_kids_assets", NONE, SPARROW, SPOOKY, {}, "danceRight", PLAY, 0},
}};

}  // namespace

// A view of the table itself, not a copy.
std::span<const CharacterEntry> characterCatalogue() { return CATALOGUE; }

// Compares whole keys and is case-sensitive: "bf-car" does not stop at "bf", and "BF" finds
// nothing. Keys here are distinct, so the order does not change the result; with a duplicate, the
// later entry would never be reached.
const CharacterEntry* findCharacter(std::string_view key) {
  // The loop variable must stay a reference, as its address is returned; a copy would leave the
  // caller with a dangling pointer.
  for (const CharacterEntry& e : CATALOGUE)
    if (key == e.key) return &e;
  // An unknown or empty key ends here, so callers have to test the result before using it.
  return nullptr;
}

}  // namespace game

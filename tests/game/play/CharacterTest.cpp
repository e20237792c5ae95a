// The characters over the shipped atlases: every catalogue entry's atlas,
// animations, first pose, offset and flags; the player-side mirroring; the
// per-key rules of dance, sing and hold; and Boyfriend's own update.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxAnimationController.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/play/Boyfriend.h"
#include "game/play/Character.h"
#include "game/play/CharacterCatalogue.h"
#include "game/play/PlayStage.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/access/GxAnimationControllerAccess.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/access/CharacterAccess.h"

using gxtest::ControllerAccess;

using gametest::CharacterAccess;

namespace {

using game::Boyfriend;
using game::Character;

// Builds real characters from the shipped atlases and checks them through their animation
// controller, offsets and timers. Tests construct with make, then drive playAnim, dance and update
// by hand, so elapsed time is exactly what a test passes in. Trace output serves as evidence too:
// construction lines are kept in lines, and dances caused by update are counted from the trace.
// The static helpers turn missing data into values that a comparison can show instead of failing
// on a null.
class CharacterTest : public gametest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // As the loading screen leaves it: entries without a library search the
    // level's library, then "shared".
    game::Paths::setCurrentLevel("week1");
  }
  // Each call replaces lines, so a test that checks the construction trace must do so before
  // making the next character.
  rt::Ref<Character> make(const std::string& key, bool player = false) {
    rt::Ref<Character> c;
    lines = traced([&] { c = rt::New<Character>(0, 0, key, player); });
    return c;
  }
  static std::set<std::string> animNames(const Character& c) {
    std::set<std::string> names;
    // Reads the controller's own map, and the set removes any dependence on the order in which
    // animations were added.
    for (const auto& e : ControllerAccess::_animations(*c.animation)->entries()) names.insert(e.first);
    return names;
  }
  static std::string current(const Character& c) { return c.animation->get_name().value_or("(none)"); }
  static std::vector<int32_t> framesOf(const Character& c, const std::string& name) {
    std::vector<int32_t> out;
    rt::Ref<gx::GxAnimation> a = c.animation->getByName(name);
    // An animation that does not exist yields an empty list, as does one without frames, so one
    // emptiness check covers both.
    for (int32_t i = 0; a && i < a->get_numFrames(); ++i) out.push_back(a->frameAt(i));
    return out;
  }
  static std::pair<double, double> stored(const Character& c, const std::string& name) {
    auto* pair = dynamic_cast<rt::Array*>(c.animOffsets->get(name).asObject());
    // NaN equals nothing, itself included, so comparing a missing offset with an expected pair
    // fails.
    if (!pair) return {NAN, NAN};
    return {pair->get(0).asNumber(), pair->get(1).asNumber()};
  }
  // Runs update and counts the "dance" lines it writes.
  int updates(Character& c, double elapsed) {
    int n = 0;
    // The match is on the whole trace text, position included, so a changed number in that line
    // makes the count drop to 0.
    for (const std::string& l : traced([&] { c.update(elapsed); })) n += l == "Character:671: dance";
    return n;
  }

  // Trace written by the latest make; the trace collected in updates does not go here.
  std::vector<std::string> lines;
};

// These sets are compared whole, so an extra animation fails a test just as a missing one does.
const std::set<std::string> BF_ALL = {"idle",         "singUP",        "singLEFT",     "singRIGHT", "singDOWN",
                                      "singUPmiss",   "singLEFTmiss",  "singRIGHTmiss", "singDOWNmiss", "hey",
                                      "firstDeath",   "deathLoop",     "deathConfirm", "scared"};
const std::set<std::string> BF_NINE = {"idle",       "singUP",       "singLEFT",      "singRIGHT",   "singDOWN",
                                       "singUPmiss", "singLEFTmiss", "singRIGHTmiss", "singDOWNmiss"};
const std::set<std::string> SINGER = {"idle", "singUP", "singDOWN", "singLEFT", "singRIGHT"};
const std::set<std::string> GF_ALL = {"cheer",     "singLEFT",   "singRIGHT", "singUP",   "singDOWN", "sad",
                                      "danceLeft", "danceRight", "hairBlow",  "hairFall", "scared"};
// The two dances plus singUP, which is what the car and pixel variants have.
const std::set<std::string> GF_THREE = {"singUP", "danceLeft", "danceRight"};

// One catalogue row as built on the opponent's side. The offset is the one in force after
// construction, so it belongs to the first pose named in playing.
struct Expect {
  const char* key;
  const char* atlas;  // the image id the frames come from
  std::set<std::string> anims;
  const char* playing;
  double ox, oy;
  bool flipX;
  bool antialiasing;
};

// Gives the full graphic key: "GF_assets" becomes
// "shared:assets/shared/images/characters/GF_assets.png".
std::string shared(const char* name) { return std::string("shared:assets/shared/images/characters/") + name + ".png"; }

TEST_F(CharacterTest, EveryCatalogueEntryBuildsFromItsAtlas) {
  // The rows follow the catalogue's order, because row i is compared with entry i. A new catalogue
  // entry needs its row at the same position.
  const std::vector<Expect> table = {
      {"bf", "BOYFRIEND", BF_ALL, "idle", -5, 0, true, true},
      {"bf-X", "bfX", BF_ALL, "idle", -5, 0, true, true},
      {"bf-car", "bfCar", BF_NINE, "idle", -5, 0, true, true},
      {"bf-christmas", "bfChristmas", [] { auto s = BF_NINE; s.insert("hey"); return s; }(), "idle", -5, 0, true, true},
      {"bf-pixel", "bfPixel", BF_NINE, "idle", 0, 0, true, false},
      {"bf-pixel-dead", "bfPixelsDEAD", {"singUP", "firstDeath", "deathLoop", "deathConfirm"}, "firstDeath", 0, 0, true, false},
      {"marlo", "Marlo", SINGER, "idle", 0, 0, false, true},
      {"marloX", "MarloX", SINGER, "idle", 0, 0, false, true},
      {"ferris", "Ferris", SINGER, "idle", 0, 0, false, true},
      {"dad", "DADDY_DEAREST", SINGER, "idle", 0, 0, false, true},
      {"gf", "GF_assets", GF_ALL, "danceRight", 0, -9, false, true},
      {"gf-car", "gfCar", GF_THREE, "danceRight", 0, 0, false, true},
      {"gf-christmas", "gfChristmas", GF_ALL, "danceRight", 0, -9, false, true},
      {"gf-pixel", "gfPixel", GF_THREE, "danceRight", 0, 0, false, false},
      {"mom", "Mom_Assets", SINGER, "idle", 0, 0, false, true},
      {"mom-car", "momCar", SINGER, "idle", 0, 0, false, true},
      {"monster", "Monster_Assets", SINGER, "idle", 0, 0, false, true},
      {"monster-christmas", "monsterChristmas", SINGER, "idle", 0, 0, false, true},
      {"no-gf", "nogf", GF_ALL, "danceRight", 0, 0, false, true},
      {"parents-christmas", "mom_dad_christmas_assets",
       {"idle", "singUP", "singDOWN", "singLEFT", "singRIGHT", "singUP-alt", "singDOWN-alt", "singLEFT-alt",
        "singRIGHT-alt"},
       "idle", 0, 0, false, true},
      {"rook", "Rook_BPL_assetss", BF_NINE, "idle", 0, 0, true, true},
      {"senpai", "senpai", SINGER, "idle", 0, 0, false, false},
      {"senpai-angry", "senpai", SINGER, "idle", 0, 0, false, false},
      {"spirit", "spirit", SINGER, "idle", -220, -280, false, false},
      {"spooky", "spooky_kids_assets", {"singUP", "singDOWN", "singLEFT", "singRIGHT", "danceLeft", "danceRight"},
       "danceRight", 0, 0, false, true},
  };
  // Must stop the test on a mismatch, since the loop uses the table's index to reach into the
  // catalogue.
  ASSERT_EQ(table.size(), game::characterCatalogue().size());
  for (size_t i = 0; i < table.size(); ++i) {
    const Expect& e = table[i];
    SCOPED_TRACE(e.key);
    EXPECT_EQ(game::characterCatalogue()[i].key, std::string(e.key));
    rt::Ref<Character> c = make(e.key);
    ASSERT_TRUE(c->frames);
    // Both pointers are checked with ASSERT because the next line dereferences the key.
    ASSERT_TRUE(c->graphic && c->graphic->key);
    EXPECT_EQ(*c->graphic->key, shared(e.atlas));
    EXPECT_EQ(animNames(*c), e.anims);
    // Catches a prefix that matches nothing in the atlas, where the name could be right but the
    // animation empty.
    for (const std::string& name : e.anims) EXPECT_FALSE(framesOf(*c, name).empty()) << name;
    EXPECT_EQ(current(*c), e.playing);
    EXPECT_EQ(c->offset->x, e.ox);
    EXPECT_EQ(c->offset->y, e.oy);
    EXPECT_EQ(c->flipX, e.flipX);
    EXPECT_EQ(c->antialiasing, e.antialiasing);
  }
  // The shared sets keep their own offsets: one differs for the Christmas monster.
  EXPECT_EQ(stored(*make("monster"), "singDOWN"), std::make_pair(-30.0, -40.0));
  EXPECT_EQ(stored(*make("monster-christmas"), "singDOWN"), std::make_pair(-40.0, -94.0));
  EXPECT_EQ(stored(*make("parents-christmas"), "singDOWN-alt"), std::make_pair(-30.0, -27.0));
  // Same atlas, different prefixes.
  EXPECT_NE(framesOf(*make("senpai"), "idle"), framesOf(*make("senpai-angry"), "idle"));
}

TEST_F(CharacterTest, PixelEntriesScaleAndTheBoyfriendHitboxShrinks) {
  rt::Ref<Character> bf = make("bf-pixel");
  // The scaled width is cut to a whole number before it is divided back, so the expected scale
  // repeats that truncation instead of using 6 directly.
  EXPECT_EQ(bf->scale->x, std::trunc(bf->frameWidth * 6.0) / bf->frameWidth);
  // The hitbox is the scaled frame less 100 in each direction.
  EXPECT_DOUBLE_EQ(bf->width, bf->frameWidth * bf->scale->x - 100);
  EXPECT_DOUBLE_EQ(bf->height, bf->frameHeight * bf->scale->y - 100);

  // A zoom other than 6 separates the entries that read this variable from those with a fixed
  // factor: gf-pixel follows it to 3, senpai stays at 6.
  game::PlayStage::daPixelZoom = 3;
  rt::Ref<Character> gf = make("gf-pixel");
  EXPECT_EQ(gf->scale->x, std::trunc(gf->frameWidth * 3.0) / gf->frameWidth);
  EXPECT_DOUBLE_EQ(gf->width, gf->frameWidth * gf->scale->x);
  rt::Ref<Character> senpai = make("senpai");  // the others by the constant 6
  EXPECT_EQ(senpai->scale->x, std::trunc(senpai->frameWidth * 6.0) / senpai->frameWidth);
}

TEST_F(CharacterTest, AnUnknownKeyHasNoFramesAndPlaysEverythingAtTheOrigin) {
  // Keys are case-sensitive, so "GF" does not find the "gf" entry.
  for (const char* key : {"nobody", "GF", ""}) {
    SCOPED_TRACE(key);
    rt::Ref<Character> c = make(key, true);
    EXPECT_FALSE(c->frames);
    EXPECT_TRUE(animNames(*c).empty());
    EXPECT_EQ(c->offset->x, 0);
    EXPECT_EQ(c->offset->y, 0);
    EXPECT_TRUE(c->flipX);  // the player side flips it; nothing to exchange
    // The offset is moved off zero first, so the 0 afterwards proves that playing a name without a
    // stored offset resets it.
    c->offset->set(3, 4);
    c->playAnim("singLEFT");
    EXPECT_EQ(c->offset->x, 0);
  }
}

TEST_F(CharacterTest, ThePlayerSideTradesFramesButNotOffsets) {
  const auto opponentMom = make("mom");
  const auto playerMom = make("mom", true);
  // On the player's side the frames of the left and right poses change places, because the flipped
  // sprite faces the other way.
  EXPECT_EQ(framesOf(*playerMom, "singLEFT"), framesOf(*opponentMom, "singRIGHT"));
  EXPECT_EQ(framesOf(*playerMom, "singRIGHT"), framesOf(*opponentMom, "singLEFT"));
  // The offsets stay with their names: singLEFT keeps its own pair although it now shows the
  // frames of singRIGHT.
  EXPECT_EQ(stored(*playerMom, "singLEFT"), std::make_pair(250.0, -23.0));
  EXPECT_EQ(stored(*playerMom, "singRIGHT"), std::make_pair(10.0, -60.0));
  EXPECT_TRUE(playerMom->flipX);
  playerMom->playAnim("singLEFT");
  EXPECT_EQ(playerMom->offset->x, 250);

  // A boyfriend exchanges nothing and ends unflipped.
  const auto bf = make("bf");
  const auto playerBf = make("bf", true);
  // The opponent-side boyfriend is built flipped, and the player side flips again, which cancels
  // out.
  EXPECT_FALSE(playerBf->flipX);
  for (const char* name : {"singLEFT", "singRIGHT", "singLEFTmiss", "singRIGHTmiss"})
    EXPECT_EQ(framesOf(*playerBf, name), framesOf(*bf, name)) << name;

  // Rook picks its side's prefixes, then trades both pairs on the player side.
  const auto rook = make("rook");
  const auto playerRook = make("rook", true);
  // The two exchanges undo each other, so a name shows the same frames on both sides.
  for (const char* name : {"singLEFT", "singRIGHT", "singLEFTmiss", "singRIGHTmiss"})
    EXPECT_EQ(framesOf(*playerRook, name), framesOf(*rook, name)) << name;
  EXPECT_FALSE(playerRook->flipX);
}

TEST_F(CharacterTest, TheGirlfriendTracksHerSideAndHoldsStillForHerHair) {
  const auto gf = make("gf");
  // Construction ends on danceRight, so her side starts as true, and the first dance turns it over
  // to danceLeft.
  EXPECT_TRUE(CharacterAccess::danced(*gf));
  gf->dance();
  EXPECT_EQ(current(*gf), "danceLeft");
  EXPECT_FALSE(CharacterAccess::danced(*gf));

  // singLEFT sets the side to true and singRIGHT to false, while singUP and singDOWN invert it.
  // Two singUP therefore return to true, and singDOWN after singRIGHT turns false into true.
  gf->playAnim("singLEFT");
  EXPECT_TRUE(CharacterAccess::danced(*gf));
  gf->playAnim("singUP");
  gf->playAnim("singUP");
  EXPECT_TRUE(CharacterAccess::danced(*gf));
  gf->playAnim("singRIGHT");
  EXPECT_FALSE(CharacterAccess::danced(*gf));
  gf->playAnim("singDOWN");
  EXPECT_TRUE(CharacterAccess::danced(*gf));
  gf->dance();
  EXPECT_FALSE(CharacterAccess::danced(*gf));
  EXPECT_EQ(current(*gf), "danceLeft");

  gf->playAnim("hairBlow");
  // While her hair blows, dance changes neither the animation nor the side, so the alternation
  // later resumes where it stopped.
  gf->dance();
  EXPECT_EQ(current(*gf), "hairBlow");
  EXPECT_FALSE(CharacterAccess::danced(*gf));

  gf->playAnim("hairFall");
  gf->update(0.1);
  EXPECT_EQ(current(*gf), "hairFall");
  gf->update(5);  // finishes it
  // This update adds no time; it gives the finished check a pass over an animation that has
  // already ended.
  gf->update(0);
  EXPECT_EQ(current(*gf), "danceRight");
  EXPECT_EQ(gf->offset->y, -9);

  // Only "gf" itself keeps a side when singing.
  const auto christmas = make("gf-christmas");
  // If the side were tracked here, singLEFT would set true and singUP would then invert it to
  // false, so true means neither had an effect.
  christmas->playAnim("singLEFT");
  christmas->playAnim("singUP");
  EXPECT_TRUE(CharacterAccess::danced(*christmas));  // from the dance of construction, untouched
}

TEST_F(CharacterTest, SpookyAlternatesOnEveryDance) {
  const auto spooky = make("spooky");
  std::vector<std::string> seen;
  // Construction leaves danceRight playing, so the sequence starts with danceLeft.
  for (int i = 0; i < 4; ++i) {
    spooky->dance();
    seen.push_back(current(*spooky));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"danceLeft", "danceRight", "danceLeft", "danceRight"}));
  // "no-gf" asks for an idle it does not have.
  const auto noGf = make("no-gf");
  noGf->playAnim("danceLeft");
  // The missing idle leaves danceLeft playing, while the offset still falls back to zero.
  noGf->dance();
  EXPECT_EQ(current(*noGf), "danceLeft");
  EXPECT_EQ(noGf->offset->y, 0);
}

TEST_F(CharacterTest, TheHoldLimitReturnsTheOpponentToIdle) {
  game::Conductor::changeBPM(120);  // stepCrochet 125: dad 0.7625 s, others 0.5 s
  ASSERT_EQ(game::Conductor::stepCrochet, 125);
  const auto dad = make("dad");
  dad->playAnim("singUP");
  // 0.75 s is just under dad's limit of 0.7625; the next 0.015625 brings the timer to 0.765625 and
  // triggers one dance, which also clears it. The steps are binary fractions, so the sums are
  // exact.
  EXPECT_EQ(updates(*dad, 0.75), 0);
  EXPECT_EQ(current(*dad), "singUP");
  EXPECT_EQ(updates(*dad, 0.015625), 1);
  EXPECT_EQ(current(*dad), "idle");
  EXPECT_EQ(dad->holdTimer, 0);

  const auto mom = make("mom");
  mom->playAnim("singLEFT");
  // 0.4375 + 0.0625 is exactly 0.5, so reaching the limit is enough; it need not be exceeded.
  EXPECT_EQ(updates(*mom, 0.4375), 0);
  EXPECT_EQ(updates(*mom, 0.0625), 1);
  EXPECT_EQ(current(*mom), "idle");

  // Stopped singing early: the timer no longer grows, but the check still runs.
  mom->playAnim("singDOWN");
  EXPECT_EQ(updates(*mom, 0.25), 0);
  mom->playAnim("idle");
  // A whole second passes without singing and the timer keeps its 0.25, neither growing nor being
  // cleared.
  EXPECT_EQ(updates(*mom, 1), 0);
  EXPECT_EQ(mom->holdTimer, 0.25);
  mom->holdTimer = 0.5;  // as bot play writes it
  // No time passes and idle is playing, yet the dance comes, because the limit is checked whatever
  // the animation is.
  EXPECT_EQ(updates(*mom, 0), 1);

  // Plain Characters with these keys are left out of the hold rule: the timer neither grows while
  // singing nor triggers a dance, even at 100.
  for (const char* key : {"bf", "bf-pixel", "bf-car"}) {
    const auto bf = make(key);
    bf->playAnim("singUP");
    bf->holdTimer = 100;
    EXPECT_EQ(updates(*bf, 1), 0) << key;
    EXPECT_EQ(bf->holdTimer, 100) << key;
  }
}

TEST_F(CharacterTest, OffsetsAndTheDiagnosticLines) {
  const auto c = make("dad");
  EXPECT_EQ(lines, std::vector<std::string>{});
  // The second coordinate defaults to 0, and adding a name again replaces its stored pair.
  c->addOffset("idle", 5);
  EXPECT_EQ(stored(*c, "idle"), std::make_pair(5.0, 0.0));
  c->addOffset("idle");
  EXPECT_EQ(stored(*c, "idle"), std::make_pair(0.0, 0.0));
  c->playAnim("singUP");
  EXPECT_EQ(c->offset->y, 50);
  // The unknown name resets the offset, although the controller goes on playing singUP.
  c->playAnim("nothing such");
  EXPECT_EQ(c->offset->x, 0);
  EXPECT_EQ(c->offset->y, 0);
  EXPECT_EQ(current(*c), "singUP");

  // By name, as the script bridge and the tweens reach them.
  const rt::Value addArgs[] = {rt::Value("singDOWN"), rt::Value(7)};
  // One argument is passed, so the reflected call must supply the default for the second
  // coordinate.
  rt::callMethod(rt::Value(c), "addOffset", addArgs);
  const rt::Value playArgs[] = {rt::Value("singDOWN")};
  rt::callMethod(rt::Value(c), "playAnim", playArgs);
  EXPECT_EQ(c->offset->x, 7);
  const std::vector<std::string> own = {"animOffsets", "debugMode", "isPlayer", "curCharacter", "holdTimer", "danced"};
  std::vector<std::string> all = rt::fields(rt::Value(c));
  std::vector<std::string> found;
  // The reflected list also holds inherited fields, so it is filtered to the class's own names.
  // The list's order is kept, and the comparison therefore checks order as well as presence.
  for (const std::string& f : all)
    if (std::find(own.begin(), own.end(), f) != own.end()) found.push_back(f);
  EXPECT_EQ(found, own);

  make("bf");
  EXPECT_EQ(lines, std::vector<std::string>{"Character:304: 46"});  // the frames of our atlas
  make("bf-X");
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 is a starts-with test: the frame count after the prefix is left open for
  // this atlas.
  EXPECT_EQ(lines[0].rfind("Character:537: ", 0), 0u);
}

TEST_F(CharacterTest, BoyfriendHoldsSettlesAfterAMissAndLoopsItsDeath) {
  // Made without a player argument, yet the next check finds the character on the player's side.
  rt::Ref<Boyfriend> bf = rt::New<Boyfriend>(0, 0, "bf");
  EXPECT_TRUE(CharacterAccess::isPlayer(*bf));
  EXPECT_FALSE(bf->stunned);
  bf->playAnim("singUP");
  bf->update(0.25);
  bf->update(0.25);
  // The timer adds up over two updates and triggers no idle; leaving the singing pose is what
  // clears it.
  EXPECT_EQ(bf->holdTimer, 0.5);
  bf->playAnim("idle");
  bf->update(0.01);
  EXPECT_EQ(bf->holdTimer, 0);

  bf->playAnim("singDOWNmiss");
  bf->update(0.01);
  EXPECT_EQ(current(*bf), "singDOWNmiss");
  // The miss must play to its end before idle takes over. One update finishes it, and the next,
  // with no time, lets the switch happen.
  bf->update(5);  // finishes it
  bf->update(0);
  EXPECT_EQ(current(*bf), "idle");
  // The idle after a miss starts at frame 10, or at its last frame if it is shorter. No time has
  // passed since the switch, so curFrame is still the starting frame.
  const int32_t last = bf->animation->get_curAnim()->get_numFrames() - 1;
  EXPECT_EQ(bf->animation->get_curAnim()->curFrame, std::min(10, last));

  bf->playAnim("firstDeath");
  bf->update(5);
  bf->update(0);
  EXPECT_EQ(current(*bf), "deathLoop");
  // The loop must outlast further time, since the change from firstDeath happens once and nothing
  // moves it on from there.
  bf->update(5);
  EXPECT_EQ(current(*bf), "deathLoop");

  // Debug mode suspends the singing and settling rules: the finished miss stays, and the timer
  // remains 3 although a singing pose ran for five seconds.
  CharacterAccess::debugMode(*bf) = true;
  bf->playAnim("singLEFTmiss");
  bf->holdTimer = 3;
  const double x = bf->x;
  // Movement is handled by the base sprite, so a velocity shows whether its update is still
  // reached in debug mode.
  bf->velocity->x = 10;
  bf->update(5);
  bf->update(0);
  EXPECT_EQ(current(*bf), "singLEFTmiss");
  EXPECT_EQ(bf->holdTimer, 3);
  EXPECT_GT(bf->x, x);  // the sprite's own update still ran
}

}  // namespace

// The beat reactions: note order, the script, tempo changes, the singers'
// idles, camera pulses, icon bops and each stage's chance draws.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxCamera.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/HealthIcon.h"
#include "game/play/SongSetup.h"
#include "game/play/WiggleEffect.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/BackgroundDancerAccess.h"
#include "tests/game/play/access/WiggleEffectAccess.h"

using gametest::BackgroundDancerAccess;
using gametest::MusicBeatStateAccess;
using gametest::WiggleEffectAccess;

namespace {

using game::Conductor;
using game::PlayState;
using gametest::HudIn;
using gametest::LanesIn;
using gametest::PlayIn;
using gametest::StageIn;

// Drives a bare PlayState one beat at a time and reads the outcome from its fields, the global
// camera, Conductor and the random generator. A test arranges stage, song, settings and sprites,
// calls beat, then compares. The singers are probes that record the calls made to them, so dances
// and poses are checked as lists of names. Stage and settings live outside the state, so SetUp
// writes them again for each test, and a test changes just what differs from "stage" with camzoom
// and distractions on.
class BeatTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    bare();
    game::songSetup().curStage = "stage";
    game::writeSetting("camzoom", rt::Value(true));
    game::writeSetting("distractions", rt::Value(true));
  }
  // Sets the counters by hand and calls beatHit directly, so no song time has to pass and a test
  // may jump to a beat or go back. The step is kept in line with the beat: beat 4 is step 16.
  void beat(int32_t b) {
    MusicBeatStateAccess::curBeat(*state) = b;
    MusicBeatStateAccess::curStep(*state) = b * 4;
    state->beatHit();
  }
  // The generator's steps since it was seeded with seed.
  static int32_t drawsSince(int32_t seed) {
    // A second generator starts from the same seed and is advanced until its state equals the
    // global one's; the number of advances is the number of draws. No draw gives 0, and -1, which
    // no case expects, means no match within 1000 steps.
    rt::Ref<gx::GxRandom> ref = rt::New<gx::GxRandom>(seed);
    for (int32_t n = 0; n < 1000; ++n) {
      if (ref->get_currentSeed() == gx::GxG::random->get_currentSeed()) return n;
      ref->float_();
    }
    return -1;
  }
};

TEST_F(BeatTest, ATempoChangeSectionAppliesOnEachOfItsBeats) {
  game::songSetup().setSong(
      chart(R"({"song": "x", "bpm": 90, "notes": [{"changeBPM": true, "bpm": 150, "mustHitSection": true}]})"));
  for (int32_t b = 1; b <= 3; ++b) {
    // The tempo is put back to 90 before each beat, so a 150 afterwards can only come from that
    // beat. The crochet follows as 60000 / 150 = 400 ms.
    Conductor::changeBPM(90);
    beat(b);
    EXPECT_EQ(Conductor::bpm, 150) << b;
    EXPECT_EQ(Conductor::crochet, 400);
  }
  EXPECT_EQ(dad->calls, (std::vector<std::string>{"dance", "dance", "dance"}));
}

TEST_F(BeatTest, CamerasPulseOnEveryFourthBeatOnlyWithCamzoom) {
  gx::GxCamera& cam = *gx::GxG::camera;
  StageIn::camHUD(*state) = rt::New<gx::GxCamera>();
  // Zooming stays enabled throughout, so in the first half the camzoom setting alone holds the
  // pulse back. Beats 1 to 8 include two fourth beats, 4 and 8, and neither camera moves.
  StageIn::camZooming(*state) = true;
  cam.set_zoom(1);
  StageIn::camHUD(*state)->set_zoom(1);
  game::writeSetting("camzoom", rt::Value(false));
  for (int32_t b = 1; b <= 8; ++b) beat(b);
  EXPECT_EQ(cam.zoom, 1);
  EXPECT_EQ(StageIn::camHUD(*state)->zoom, 1);
  game::writeSetting("camzoom", rt::Value(true));
  beat(3);
  EXPECT_EQ(cam.zoom, 1);
  beat(4);
  EXPECT_NEAR(cam.zoom, 1.015, 1e-12);
  // The HUD's pulse is twice the game camera's: 0.03 against 0.015.
  EXPECT_NEAR(StageIn::camHUD(*state)->zoom, 1.03, 1e-12);

  gametest::PlayIn::curSong(*state) = "Milf";
  cam.set_zoom(1.25);
  // In this song beat 172 gives two pulses, one as a multiple of four and one for the song's own
  // run of beats: 1.25 + 0.015 + 0.015 = 1.28. Beat 173 gets the song's pulse alone, reaching
  // 1.295.
  beat(172);
  EXPECT_NEAR(cam.zoom, 1.28, 1e-12);
  beat(173);
  EXPECT_NEAR(cam.zoom, 1.295, 1e-12);
  // At 1.35 the camera has reached its ceiling, so beat 176, a multiple of four, adds nothing.
  cam.set_zoom(1.35);
  beat(176);
  EXPECT_EQ(cam.zoom, 1.35);
}

TEST_F(BeatTest, SingersKeepTime) {
  StageIn::gfSpeed(*state) = 3;
  bf->makeGraphic(10, 10);
  // The real animation controller must know these names, because the beat looks at the name that
  // is playing. A name starting with "sing" holds the idle back for six beats; "hey" does not.
  for (const char* a : {"singDOWNmiss", "hey"}) bf->animation->add(a, rt::newArray({rt::Value(0)}));
  bf->animation->play("singDOWNmiss");
  for (int32_t b = 1; b <= 6; ++b) beat(b);
  EXPECT_EQ(gf->calls.size(), 2u);  // beats 3 and 6
  EXPECT_TRUE(bf->calls.empty());
  bf->animation->play("hey");
  beat(7);
  EXPECT_EQ(bf->calls, std::vector<std::string>{"idle"});
  gametest::PlayIn::curSong(*state) = "Bopeebo";
  beat(15);
  EXPECT_EQ(bf->calls.back(), "hey!");
}

TEST_F(BeatTest, TheScriptIsToldTheBeatAndTheIconsBop) {
  rt::Ref<gametest::LuaProbe> lua = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = lua;
  PlayIn::executeModchart(*state) = true;
  HudIn::iconP1(*state) = rt::New<game::HealthIcon>("bf", true);
  HudIn::iconP2(*state) = rt::New<game::HealthIcon>("dad");
  Conductor::changeBPM(120);
  beat(4);
  // The order matters to a script: the curBeat variable is set before the beatHit callback runs,
  // so the callback reads the new beat.
  EXPECT_EQ(lua->calls, (std::vector<std::string>{"curBeat=4", "beatHit(4)"}));
  EXPECT_EQ(HudIn::iconP1(*state)->width, 180);
  EXPECT_EQ(HudIn::iconP2(*state)->width, 180);
  auto* uTime = WiggleEffectAccess::shader(*StageIn::wiggleShit(*state))->param("uTime")->value.as<rt::Array>();
  // The wiggle's clock has advanced by one crochet, 60000 / 120 = 500 ms.
  EXPECT_EQ(uTime->get(0).asNumber(), 500);
}

TEST_F(BeatTest, NotesAreSortedByYReversedInDownscroll) {
  LanesIn::generatedMusic(*state) = true;
  // The notes share time and lane, so y alone can decide their order, and they are added unsorted.
  for (double y : {10.0, 30.0, 20.0}) addNote(5000, 0, true)->set_y(y);
  auto order = [&] {
    std::vector<double> ys;
    LanesIn::notes(*state)->walkMembers([&](game::Note& n) { ys.push_back(n.y); });
    return ys;
  };
  beat(1);
  EXPECT_EQ(order(), (std::vector<double>{30, 20, 10}));
  game::PlayStateChangeables::useDownscroll = true;
  beat(2);
  EXPECT_EQ(order(), (std::vector<double>{10, 20, 30}));
  // The scroll direction is static and would carry over into later tests. The checks above are
  // EXPECTs, which do not leave the test on failure, so this line is still reached.
  game::PlayStateChangeables::useDownscroll = false;
}

TEST_F(BeatTest, ChanceDrawsFollowTheStepsInOrder) {
  struct Case {
    const char* stage;
    bool halloween;
    bool distractions;
    int32_t draws;
  };
  // Over beats 1 to 16: the car's chance on every limo beat; the lights on
  // beats 4, 8, 12, 16 and the train's chance on 4 and 12 (taken even with
  // distractions off); the lightning's chance on every beat of the haunted
  // house, whatever the setting.
  for (const Case& c : {Case{"limo", false, true, 16}, Case{"limo", false, false, 0}, Case{"philly", false, true, 6},
                        Case{"philly", false, false, 2}, Case{"spooky", true, true, 16},
                        Case{"spooky", true, false, 16}}) {
    // A fresh state for each case keeps counters and stage flags of the previous one out of the
    // count.
    bare();
    game::songSetup().curStage = c.stage;
    StageIn::isHalloween(*state) = c.halloween;
    StageIn::lightningStrikeBeat(*state) = 1000;  // no strike: its own draws are not counted here
    StageIn::fastCarCanDrive(*state) = false;     // no drive either
    game::writeSetting("distractions", rt::Value(c.distractions));
    if (std::string(c.stage) == "philly") {
      StageIn::phillyCityLights(*state) = rt::New<PlayState::SpriteGroup>();
      for (int i = 0; i < 5; ++i) StageIn::phillyCityLights(*state)->add(rt::New<gx::GxSprite>());
    }
    // Seeding comes after the stage is prepared, so draws made during preparation are not counted.
    gx::GxG::random->set_initialSeed(1234);
    for (int32_t b = 1; b <= 16; ++b) beat(b);
    EXPECT_EQ(drawsSince(1234), c.draws) << c.stage << " " << c.distractions;
  }
}

TEST_F(BeatTest, PhillyShowsOneLightAndCountsTheTrainOnlyWithDistractions) {
  game::songSetup().curStage = "philly";
  StageIn::phillyCityLights(*state) = rt::New<PlayState::SpriteGroup>();
  for (int i = 0; i < 5; ++i) StageIn::phillyCityLights(*state)->add(rt::New<gx::GxSprite>());
  beat(4);
  int32_t shown = 0;
  StageIn::phillyCityLights(*state)->walkMembers([&](gx::GxSprite& s) { shown += s.visible ? 1 : 0; });
  EXPECT_EQ(shown, 1);
  // The visible sprite must also be the one curLight names, not just some single light.
  EXPECT_TRUE(StageIn::phillyCityLights(*state)->memberAt(StageIn::curLight(*state))->visible);
  EXPECT_EQ(StageIn::trainCooldown(*state), 1);
  game::writeSetting("distractions", rt::Value(false));
  // Beat 5 would count the cooldown up to 2 with distractions on; staying at 1 shows that the
  // setting stops it.
  beat(5);
  EXPECT_EQ(StageIn::trainCooldown(*state), 1);
}

TEST_F(BeatTest, LimoDancersAreSkippedWhenTheStageMadeNone) {
  game::songSetup().curStage = "limo";
  ASSERT_FALSE(StageIn::grpLimoDancers(*state));
  beat(1);  // distractions on, no dancers: nothing to do, nothing fails
  StageIn::grpLimoDancers(*state) = rt::New<gx::GxTypedGroup<game::BackgroundDancer>>();
  rt::Ref<game::BackgroundDancer> d = StageIn::grpLimoDancers(*state)->add(rt::New<game::BackgroundDancer>());
  // The starting direction is read rather than assumed, since the check is that one beat flips it.
  const bool before = BackgroundDancerAccess::danceDir(*d);
  beat(2);
  EXPECT_NE(BackgroundDancerAccess::danceDir(*d), before);
}

}  // namespace

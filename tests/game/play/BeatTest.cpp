// The beat reactions: note order, the script, tempo changes, the singers'
// idles, camera pulses, icon bops and each stage's chance draws.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxCamera.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/BackgroundDancerAccess.h"
#include "tests/game/play/access/WiggleEffectAccess.h"

using gametest::BackgroundDancerAccess;
using gametest::MusicBeatStateAccess;
using gametest::WiggleEffectAccess;

namespace {

using game::Conductor;
using game::PlayState;

class BeatTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    bare();
    PlayState::curStage = "stage";
    game::writeSetting("camzoom", rt::Value(true));
    game::writeSetting("distractions", rt::Value(true));
  }
  void beat(int32_t b) {
    MusicBeatStateAccess::curBeat(*state) = b;
    MusicBeatStateAccess::curStep(*state) = b * 4;
    state->beatHit();
  }
  // The generator's steps since it was seeded with seed.
  static int32_t drawsSince(int32_t seed) {
    rt::Ref<gx::GxRandom> ref = rt::New<gx::GxRandom>(seed);
    for (int32_t n = 0; n < 1000; ++n) {
      if (ref->get_currentSeed() == gx::GxG::random->get_currentSeed()) return n;
      ref->float_();
    }
    return -1;
  }
};

TEST_F(BeatTest, ATempoChangeSectionAppliesOnEachOfItsBeats) {
  PlayState::SONG = chart(R"({"song": "x", "notes": [{"changeBPM": true, "bpm": 150, "mustHitSection": true}]})");
  for (int32_t b = 1; b <= 3; ++b) {
    Conductor::changeBPM(90);
    beat(b);
    EXPECT_EQ(Conductor::bpm, 150) << b;
    EXPECT_EQ(Conductor::crochet, 400);
  }
  EXPECT_EQ(dad->calls, (std::vector<std::string>{"dance", "dance", "dance"}));
}

TEST_F(BeatTest, CamerasPulseOnEveryFourthBeatOnlyWithCamzoom) {
  gx::GxCamera& cam = *gx::GxG::camera;
  state->camHUD = rt::New<gx::GxCamera>();
  state->camZooming = true;
  cam.set_zoom(1);
  state->camHUD->set_zoom(1);
  game::writeSetting("camzoom", rt::Value(false));
  for (int32_t b = 1; b <= 8; ++b) beat(b);
  EXPECT_EQ(cam.zoom, 1);
  EXPECT_EQ(state->camHUD->zoom, 1);
  game::writeSetting("camzoom", rt::Value(true));
  beat(3);
  EXPECT_EQ(cam.zoom, 1);
  beat(4);
  EXPECT_NEAR(cam.zoom, 1.015, 1e-12);
  EXPECT_NEAR(state->camHUD->zoom, 1.03, 1e-12);

  state->curSong = "Milf";
  cam.set_zoom(1.25);
  beat(172);
  EXPECT_NEAR(cam.zoom, 1.28, 1e-12);
  beat(173);
  EXPECT_NEAR(cam.zoom, 1.295, 1e-12);
  cam.set_zoom(1.35);
  beat(176);
  EXPECT_EQ(cam.zoom, 1.35);
}

TEST_F(BeatTest, SingersKeepTime) {
  state->gfSpeed = 3;
  bf->makeGraphic(10, 10);
  for (const char* a : {"singDOWNmiss", "hey"}) bf->animation->add(a, rt::newArray({rt::Value(0)}));
  bf->animation->play("singDOWNmiss");
  for (int32_t b = 1; b <= 6; ++b) beat(b);
  EXPECT_EQ(gf->calls.size(), 2u);  // beats 3 and 6
  EXPECT_TRUE(bf->calls.empty());
  bf->animation->play("hey");
  beat(7);
  EXPECT_EQ(bf->calls, std::vector<std::string>{"idle"});
  state->curSong = "Bopeebo";
  beat(15);
  EXPECT_EQ(bf->calls.back(), "hey!");
}

TEST_F(BeatTest, TheScriptIsToldTheBeatAndTheIconsBop) {
  rt::Ref<gametest::LuaProbe> lua = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = lua;
  state->executeModchart = true;
  state->iconP1 = rt::New<game::HealthIcon>("bf", true);
  state->iconP2 = rt::New<game::HealthIcon>("dad");
  Conductor::changeBPM(120);
  beat(4);
  EXPECT_EQ(lua->calls, (std::vector<std::string>{"curBeat=4", "beatHit(4)"}));
  EXPECT_EQ(state->iconP1->width, 180);
  EXPECT_EQ(state->iconP2->width, 180);
  auto* uTime = WiggleEffectAccess::shader(*state->wiggleShit)->param("uTime")->value.as<rt::Array>();
  EXPECT_EQ(uTime->get(0).asNumber(), 500);
}

TEST_F(BeatTest, NotesAreSortedByYReversedInDownscroll) {
  state->generatedMusic = true;
  for (double y : {10.0, 30.0, 20.0}) addNote(5000, 0, true)->set_y(y);
  auto order = [&] {
    std::vector<double> ys;
    state->notes->walkMembers([&](game::Note& n) { ys.push_back(n.y); });
    return ys;
  };
  beat(1);
  EXPECT_EQ(order(), (std::vector<double>{30, 20, 10}));
  game::PlayStateChangeables::useDownscroll = true;
  beat(2);
  EXPECT_EQ(order(), (std::vector<double>{10, 20, 30}));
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
    bare();
    PlayState::curStage = c.stage;
    state->isHalloween = c.halloween;
    state->lightningStrikeBeat = 1000;  // no strike: its own draws are not counted here
    state->fastCarCanDrive = false;     // no drive either
    game::writeSetting("distractions", rt::Value(c.distractions));
    if (std::string(c.stage) == "philly") {
      state->phillyCityLights = rt::New<PlayState::SpriteGroup>();
      for (int i = 0; i < 5; ++i) state->phillyCityLights->add(rt::New<gx::GxSprite>());
    }
    gx::GxG::random->set_initialSeed(1234);
    for (int32_t b = 1; b <= 16; ++b) beat(b);
    EXPECT_EQ(drawsSince(1234), c.draws) << c.stage << " " << c.distractions;
  }
}

TEST_F(BeatTest, PhillyShowsOneLightAndCountsTheTrainOnlyWithDistractions) {
  PlayState::curStage = "philly";
  state->phillyCityLights = rt::New<PlayState::SpriteGroup>();
  for (int i = 0; i < 5; ++i) state->phillyCityLights->add(rt::New<gx::GxSprite>());
  beat(4);
  int32_t shown = 0;
  state->phillyCityLights->walkMembers([&](gx::GxSprite& s) { shown += s.visible ? 1 : 0; });
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(state->phillyCityLights->memberAt(state->curLight)->visible);
  EXPECT_EQ(state->trainCooldown, 1);
  game::writeSetting("distractions", rt::Value(false));
  beat(5);
  EXPECT_EQ(state->trainCooldown, 1);
}

TEST_F(BeatTest, LimoDancersAreSkippedWhenTheStageMadeNone) {
  PlayState::curStage = "limo";
  ASSERT_FALSE(state->grpLimoDancers);
  beat(1);  // distractions on, no dancers: nothing to do, nothing fails
  state->grpLimoDancers = rt::New<gx::GxTypedGroup<game::BackgroundDancer>>();
  rt::Ref<game::BackgroundDancer> d = state->grpLimoDancers->add(rt::New<game::BackgroundDancer>());
  const bool before = BackgroundDancerAccess::danceDir(*d);
  beat(2);
  EXPECT_NE(BackgroundDancerAccess::danceDir(*d), before);
}

}  // namespace

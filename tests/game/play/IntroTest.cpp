// The intros on the game's clock: the school fade from black, the "thorns"
// scene, the dialogue box at once, and the lights-on opening.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/play/DialogueBox.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "tests/engine/render/access/GxCameraAccess.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"

using gxtest::SoundAccess;

namespace {

using game::PlayState;
using gxtest::CameraAccess;
using gametest::ClockIn;
using gametest::PlayIn;
using gametest::StageIn;

// Steps the game frame by frame and counts frames until a fade ends, the box is shown or the
// countdown starts. The fades move once per FIRING updates, so seven firings take 7 * 36 = 252
// updates, or 2.1 s, with seven updates of slack allowed. An intro given a dialogue box ends by
// adding it to the state with inCutscene set; one given null ends by starting the countdown.
// LightsOnTest runs a full create() instead and steps in frames of 1/60 s.
constexpr int32_t FIRING = 36;  // 0.3 s at 120 updates a second

class IntroTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    // Set before the state and the box are made, so both are built under this level's paths.
    game::Paths::setCurrentLevel("week6");
    bare();
    box = rt::New<game::DialogueBox>();
  }
  bool isMember(const rt::Ref<gx::GxBasic>& o) {
    bool found = false;
    state->walkMembers([&](gx::GxBasic& m) { found = found || &m == o.get(); });
    return found;
  }
  // The black cover: the first sprite the intro added.
  rt::Ref<gx::GxSprite> cover() { return rt::Ref<gx::GxSprite>(dynamic_cast<gx::GxSprite*>(state->memberAt(0))); }
  // The playing scream, found by its sound.
  gx::GxSound* scream() {
    // Matches on the sound asset and not on a name, so it relies on the asset store handing back
    // the same object for the same path. Null when no listed sound uses it.
    gx::GxSound* got = nullptr;
    const auto kit = platform::Assets::getSound(game::Paths::sound("Senpai_Dies"), true);
    gx::GxG::sound->list->walkMembers([&](gx::GxSound& s) {
      if (SoundAccess::_sound(s).get() == kit.get()) got = &s;
    });
    return got;
  }
  rt::Ref<game::DialogueBox> box;
};

TEST_F(IntroTest, TheBlackCoverFadesInSevenFiringsThenTheCountdownStarts) {
  game::songSetup().setSong(chartOf("Senpai"));
  state->schoolIntro(nullptr);
  // Held by reference, so its alpha can still be read after the intro has removed it.
  rt::Ref<gx::GxSprite> black = cover();
  ASSERT_TRUE(black);
  EXPECT_EQ(black->x, -100);
  EXPECT_EQ(black->width, gx::GxG::width * 2);
  const int32_t frames = stepUntil([&] { return ClockIn::startedCountdown(*state); });
  EXPECT_NEAR(frames, 7 * FIRING, 7);
  EXPECT_LE(black->alpha, 0);
  EXPECT_FALSE(isMember(black));
  EXPECT_FALSE(PlayIn::inCutscene(*state));
}

TEST_F(IntroTest, ConflictLosesItsCoverAtOnceButTheBoxStillWaitsForTheFade) {
  game::songSetup().setSong(chartOf("Conflict"));
  state->schoolIntro(box);
  EXPECT_FALSE(state->memberAt(0));  // removed without splicing
  // The wait is the timer's and not the cover's: with the cover gone the box still takes all seven
  // firings.
  const int32_t frames = stepUntil([&] { return isMember(box); });
  EXPECT_NEAR(frames, 7 * FIRING, 7);
  EXPECT_TRUE(PlayIn::inCutscene(*state));
  EXPECT_FALSE(ClockIn::startedCountdown(*state));
}

TEST_F(IntroTest, ThornsFadesSenpaiInScreamsThenShowsTheBoxFromWhite) {
  game::songSetup().setSong(chartOf("Thorns"));
  state->schoolIntro(box);
  stepUntil([&] { return PlayIn::inCutscene(*state); });
  ASSERT_GE(state->length, 2);
  // The newest member is the sprite to watch: it starts at alpha 0 and takes seven firings to fade
  // in.
  auto* senpai = dynamic_cast<gx::GxSprite*>(state->memberAt(state->length - 1));
  ASSERT_TRUE(senpai);
  EXPECT_EQ(senpai->alpha, 0);
  EXPECT_FALSE(isMember(box));
  newSounds({"Senpai_Dies"});
  const int32_t frames = stepUntil([&] { return senpai->alpha >= 1; });
  EXPECT_NEAR(frames, 7 * FIRING, 7);
  EXPECT_EQ(*senpai->animation->get_name(), "idle");
  EXPECT_EQ(newSounds({"Senpai_Dies"}), std::vector<std::string>{"Senpai_Dies@1"});
  gx::GxSound* sound = scream();
  ASSERT_TRUE(sound && sound->onComplete);

  // The white fade-out comes 3.2 s after the scream started.
  gx::GxCamera& cam = *gx::GxG::camera;
  // 3.2 s is 384 updates: 380 stop just short of it, and the 8 more pass it.
  for (int i = 0; i < 380; ++i) frame(1000.0 / 120);
  EXPECT_NE(CameraAccess::_fxFadeDuration(cam), 1.6);
  for (int i = 0; i < 8; ++i) frame(1000.0 / 120);
  EXPECT_EQ(CameraAccess::_fxFadeDuration(cam), 1.6);
  EXPECT_FALSE(CameraAccess::_fxFadeIn(cam));

  // The scream's end: the sprites go, a forced fade back from white, then the box.
  sound->onComplete->call({});
  EXPECT_FALSE(isMember(rt::Ref<gx::GxBasic>(senpai)));
  EXPECT_EQ(CameraAccess::_fxFadeDuration(cam), 0.01);
  EXPECT_TRUE(CameraAccess::_fxFadeIn(cam));
  EXPECT_FALSE(isMember(box));
  // The box comes after the short fade, so it is not there when the call returns; at least one
  // more frame is needed.
  EXPECT_GE(stepUntil([&] { return isMember(box); }, 10), 1);
}

TEST_F(IntroTest, ShowItBitchShowsTheBoxAtOnceOrCountsDown) {
  state->showItBitch(box);
  EXPECT_TRUE(isMember(box));
  EXPECT_TRUE(PlayIn::inCutscene(*state));
  // A new state, so that the countdown seen below cannot come from the first call.
  bare();
  state->showItBitch(nullptr);
  EXPECT_TRUE(ClockIn::startedCountdown(*state));
}

TEST_F(IntroTest, AStepAfterTheStateIsLeftDoesNothing) {
  game::songSetup().setSong(chartOf("Senpai"));
  state->schoolIntro(nullptr);
  state->destroy();
  // Eight firings, 288 updates, are more than the seven that start the countdown, so a step still
  // running would show here.
  for (int i = 0; i < 8 * FIRING; ++i) frame(1000.0 / 120);
  EXPECT_FALSE(ClockIn::startedCountdown(*state));
}

class LightsOnTest : public gametest::PlayTest {};

TEST_F(LightsOnTest, TheLightsComeOnThenTheZoomSettlesAndTheCountdownStarts) {
  game::songSetup().isStoryMode = true;
  game::songSetup().storyWeek = 5;
  game::songSetup().setSong(chartOf("Winter Horrorland"));
  // Song generation names the song; until it lands the test does.
  game::Paths::setCurrentLevel("week5");
  rt::Ref<PlayState> state = rt::New<PlayState>();
  states.push_back(state);
  gametest::PlayIn::curSong(*state) = "Winter Horrorland";
  traced([&] { state->create(); });
  // Kept because x is checked as a move of 200 from here, while y is checked as an absolute value.
  const double followX = StageIn::camFollow(*state)->x;
  EXPECT_FALSE(StageIn::camHUD(*state)->visible);
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) frame(1000.0 / 60);
  };
  step(7);  // past 0.1 s
  EXPECT_EQ(StageIn::camFollow(*state)->y, -2050);
  EXPECT_EQ(StageIn::camFollow(*state)->x, followX + 200);
  EXPECT_EQ(gx::GxG::camera->zoom, 1.5);
  EXPECT_FALSE(StageIn::camHUD(*state)->visible);
  // 55 frames in all, 0.917 s, are past 0.1 + 0.8 s; the first 7 alone were 0.117 s.
  step(48);  // past 0.8 s more
  EXPECT_TRUE(StageIn::camHUD(*state)->visible);
  EXPECT_FALSE(ClockIn::startedCountdown(*state));
  step(152);  // the 2.5-s zoom
  EXPECT_NEAR(gx::GxG::camera->zoom, StageIn::defaultCamZoom(*state), 1e-9);
  EXPECT_TRUE(ClockIn::startedCountdown(*state));
}

}  // namespace

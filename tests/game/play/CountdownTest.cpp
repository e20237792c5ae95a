// The countdown: the clock five beats early, one tick a beat with a sound
// and (on the middle three) a sprite that drops 100 px and fades for one
// beat, and the pixel stages' images and sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/play/SongSetup.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"

namespace {

using game::Conductor;
using game::PlayState;
using gametest::ClockIn;
using gametest::PlayIn;

const std::vector<std::string> SOUNDS = {"intro3", "intro2", "intro1", "introGo",
                                         "intro3-pixel", "intro2-pixel", "intro1-pixel", "introGo-pixel"};

class CountdownTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    game::Paths::setCurrentLevel("week6");
    bare();
    // At 150 beats a minute a beat lasts 60 / 150 = 0.4 s. The other numbers here rest on it: five
    // beats are 2000 ms, and one beat is 48 frames at 120 updates a second.
    Conductor::changeBPM(150);
    game::songSetup().curStage = "stage";
  }
  // The sprites of the state that are not the test's own, by image id.
  std::vector<gx::GxSprite*> countdownSprites() {
    std::vector<gx::GxSprite*> got;
    state->walkMembers([&](gx::GxBasic& m) {
      auto* s = dynamic_cast<gx::GxSprite*>(&m);
      // A sprite counts only while it exists and its graphic has a key, so one that has finished
      // its fade drops out. The pointers are raw: a test that reads a sprite after its fade must
      // take a reference of its own.
      if (s && s->exists && s->graphic && s->graphic->key) got.push_back(s);
    });
    return got;
  }
};

TEST_F(CountdownTest, TheClockStartsFiveBeatsEarlyAfterTheScriptStarts) {
  rt::Ref<gametest::LuaProbe> lua = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = lua;
  game::songSetup().setSong(chartOf("Dad Battle"));
  // Both flags are set before the call: the first lets the script's start be recorded, the second
  // starts as true so that the false found afterwards can only come from startCountdown.
  PlayIn::executeModchart(*state) = true;
  PlayIn::inCutscene(*state) = true;
  state->startCountdown();
  EXPECT_EQ(Conductor::songPosition, -2000);
  EXPECT_EQ(lua->calls, std::vector<std::string>{"start(dadbattle)"});
  EXPECT_TRUE(ClockIn::startedCountdown(*state));
  EXPECT_FALSE(PlayIn::talking(*state));
  EXPECT_FALSE(PlayIn::inCutscene(*state));
  ASSERT_TRUE(PlayIn::startTimer(*state));
  EXPECT_EQ(PlayIn::startTimer(*state)->loops, 5);
}

TEST_F(CountdownTest, FiveTicksABeatApartCountThreeTwoOneGoThenOnlyDance) {
  state->startCountdown();
  // The result is thrown away on purpose. It sets the baseline, so that each look in the loop
  // returns one tick's sounds alone.
  newSounds(SOUNDS);
  const std::vector<std::vector<std::string>> expected = {
      {"intro3@0.6"}, {"intro2@0.6"}, {"intro1@0.6"}, {"introGo@0.6"}, {}};
  const char* const images[] = {nullptr, "ready", "set", "go", nullptr};
  for (size_t tick = 0; tick < 5; ++tick) {
    // The opponent gets one call a tick, so the growth of dad->calls marks the tick and stepUntil
    // gives the frames between two ticks.
    const int32_t frames = stepUntil([&] { return dad->calls.size() == tick + 1; });
    EXPECT_NEAR(frames, 48, 1) << tick;  // 0.4 s at 120 updates a second
    EXPECT_EQ(gf->calls.size(), tick + 1);
    EXPECT_EQ(bf->calls.back(), "idle");
    EXPECT_EQ(newSounds(SOUNDS), expected[tick]) << tick;
    std::vector<gx::GxSprite*> shown = countdownSprites();
    if (!images[tick]) {
      EXPECT_TRUE(shown.empty()) << tick;
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << tick;
    gx::GxSprite* s = shown[0];
    EXPECT_EQ(*s->graphic->key, game::Paths::image(images[tick]));
    // The whole 100 px drop is already there on the frame of the tick; only the fade takes the
    // beat.
    EXPECT_NEAR(s->y, (gx::GxG::height - s->height) / 2 + 100, 1e-9);
    EXPECT_EQ(s->scrollFactor->x, 0);
  }
}

TEST_F(CountdownTest, ASpriteIsDestroyedWhenItsOneBeatFadeEnds) {
  state->startCountdown();
  stepUntil([&] { return !countdownSprites().empty(); });
  // The reference keeps the sprite readable after the state has let it go, since the loop and the
  // last check read it when it no longer exists.
  rt::Ref<gx::GxSprite> ready(countdownSprites()[0]);
  const double y = ready->y;
  const int32_t frames = stepUntil([&] { return !ready->exists; });
  EXPECT_NEAR(frames, 48, 2);
  EXPECT_EQ(ready->y, y);
}

TEST_F(CountdownTest, PixelStagesPickTheirImagesAndSoundsByName) {
  struct Case {
    const char* stage;
    std::vector<std::string> images;
    std::string suffix;
    bool enlarged;
  };
  const std::vector<std::string> plain = {"ready", "set", "go"};
  const std::vector<std::string> pixel = {"weeb/pixelUI/ready-pixel", "weeb/pixelUI/set-pixel",
                                          "weeb/pixelUI/date-pixel"};
  // Images, sound suffix and enlarging are chosen separately, and the last two cases show it:
  // "schoolX" is enlarged but has plain images and sounds, while "default" has plain images at
  // their own size with pixel sounds.
  for (const Case& c : {Case{"school", pixel, "-pixel", true}, Case{"schoolEvil", pixel, "-pixel", true},
                        Case{"schoolX", plain, "", true}, Case{"default", plain, "-pixel", false}}) {
    game::songSetup().curStage = c.stage;
    // The last case's fifth tick would reach the new singers.
    if (const rt::Ref<gx::GxTimer>& timer = PlayIn::startTimer(*state)) timer->cancel();
    // The loop below waits for dad->calls to reach 1, 2, 3 and 4, so every case needs singers
    // whose calls start from none.
    bare();
    state->startCountdown();
    newSounds(SOUNDS);
    std::vector<std::string> sounds, images;
    // Four ticks are enough, as the fifth brings neither a sound nor a sprite.
    for (int tick = 0; tick < 4; ++tick) {
      stepUntil([&] { return dad->calls.size() == size_t(tick + 1); });
      for (const std::string& s : newSounds(SOUNDS)) sounds.push_back(s);
      for (gx::GxSprite* s : countdownSprites()) {
        if (s->alpha < 0.9) continue;  // the previous beat's, fading
        images.push_back(*s->graphic->key);
        // Scale times frame width is the width drawn. An enlarged sprite is six times its frame,
        // cut to whole pixels: a frame 50 px wide is drawn 300 px wide.
        EXPECT_NEAR(s->scale->x * s->frameWidth, c.enlarged ? std::trunc(s->frameWidth * 6) : s->frameWidth, 1e-9)
            << c.stage;
      }
    }
    std::vector<std::string> wantImages, wantSounds;
    for (const std::string& k : c.images) wantImages.push_back(game::Paths::image(k));
    for (const char* k : {"intro3", "intro2", "intro1", "introGo"}) wantSounds.push_back(k + c.suffix + "@0.6");
    EXPECT_EQ(images, wantImages) << c.stage;
    EXPECT_EQ(sounds, wantSounds) << c.stage;
  }
}

TEST_F(CountdownTest, OnPixelStagesReadyAndSetCentreByTheirUnscaledSize) {
  game::songSetup().curStage = "school";
  state->startCountdown();
  std::vector<double> xs;
  // Ticks count from 1 because the first one shows no sprite: 1 is "ready", 2 is "set" and 3 is
  // "go", which is why only 3 uses the enlarged width.
  for (int tick = 1; tick < 4; ++tick) {
    stepUntil([&] { return dad->calls.size() == size_t(tick + 1); });
    for (gx::GxSprite* s : countdownSprites()) {
      if (s->alpha < 0.9) continue;
      // The hitbox: the frame's size for "ready" and "set", the enlarged size for "go".
      const double boxWidth = tick == 3 ? s->width : s->frameWidth;
      EXPECT_NEAR(s->x, (gx::GxG::width - boxWidth) / 2, 1e-9) << tick;
    }
  }
}

}  // namespace

// The volume tray inside a running game object: the real front ends, the
// audio layer on the fake backend, frames of whole milliseconds.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioGameFixture.h"
#include "engine/system/GxSoundTray.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/util/GxSave.h"
#include "engine/util/SharedObject.h"
#include "platform/assets/Assets.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "runtime/Reflect.h"
#include "tests/engine/sound/access/GxSoundTrayAccess.h"

using gx::GxG;
using gxtest::SoundTrayAccess;

namespace {

class TrayTest : public gxtest::AudioGameTest {
 protected:
  void SetUp() override {
    AudioGameTest::SetUp();
    gxtest::GameOptions o;
    o.record = false;
    makeGame(o);
    tray = game->soundTray;
    ASSERT_TRUE(tray);
    ASSERT_TRUE(GxG::sound);
  }
  void TearDown() override {
    tray = nullptr;
    AudioGameTest::TearDown();
  }
  int litBars() const {
    int lit = 0;
    for (const auto& bar : SoundTrayAccess::_bars(*tray)) lit += bar->alpha == 1.0 ? 1 : 0;
    return lit;
  }
  rt::Value prefs() const { return rt::Value(GxG::sound->prefsSave()->data); }

  rt::Ref<gx::GxSoundTray> tray;
};

TEST_F(TrayTest, StartsHiddenAboveTheTopEdgeInFrontOfTheView) {
  EXPECT_FALSE(tray->visible);
  EXPECT_FALSE(tray->active);
  EXPECT_EQ(tray->scaleX, 2);
  ASSERT_EQ(SoundTrayAccess::_bars(*tray).size(), 10u);
  // Panel 80 x 30 and the label below it at y 16, 30 high: 46 units, scale 2.
  EXPECT_DOUBLE_EQ(tray->get_height(), 92);
  EXPECT_DOUBLE_EQ(tray->y, -92);
  EXPECT_EQ(game->getChildIndex(tray), game->get_numChildren() - 1);
  // The staircase: bar i (from 1) at x 10 + 6(i - 1), bottoms at y 15.
  for (int i = 1; i <= 10; ++i) {
    const auto& bar = SoundTrayAccess::_bars(*tray)[size_t(i - 1)];
    EXPECT_EQ(bar->x, 10 + 6 * (i - 1));
    EXPECT_EQ(bar->y + bar->bitmapData->get_height(), 15);
  }
}

TEST_F(TrayTest, BarsLitFollowTheVolumeInTenths) {
  struct Case {
    double volume;
    bool muted;
    int lit;
  } cases[] = {{0.5, false, 5}, {0.45, false, 5}, {0.04, false, 0}, {1.0, false, 10},
               {0.9999999999999999, false, 10}, {0.5, true, 0}, {1.0, true, 0}};
  for (const Case& c : cases) {
    GxG::sound->set_volume(c.volume);
    GxG::sound->muted = c.muted;
    tray->show();
    EXPECT_EQ(litBars(), c.lit) << c.volume << (c.muted ? " muted" : "");
    for (const auto& bar : SoundTrayAccess::_bars(*tray)) EXPECT_TRUE(bar->alpha == 1.0 || bar->alpha == 0.5);
  }
  GxG::sound->muted = false;
  GxG::sound->set_volume(0.5);
  tray->show();
  for (size_t k = 0; k < 10; ++k) EXPECT_EQ(SoundTrayAccess::_bars(*tray)[k]->alpha, k < 5 ? 1.0 : 0.5);
}

TEST_F(TrayTest, WaitsOneSecondThenSlidesOutAndSavesOnlyWhenGone) {
  GxG::sound->changeVolume(-0.5);  // a volume key: the front end shows the tray
  ASSERT_TRUE(tray->active);
  ASSERT_TRUE(tray->visible);
  EXPECT_EQ(tray->y, 0);
  // The game object drives it with the whole milliseconds of each frame.
  for (int i = 0; i < 63; ++i) {
    frame(16);
    ASSERT_EQ(tray->y, 0) << "frame " << i + 1;
  }
  double last = tray->y;
  int slides = 0;
  while (tray->active) {
    EXPECT_FALSE(rt::hasField(prefs(), "volume"));
    EXPECT_FALSE(rt::hasField(prefs(), "mute"));
    frame(16);
    ++slides;
    if (tray->active) {
      EXPECT_NEAR(last - tray->y, 23.04, 1e-9);
      EXPECT_TRUE(tray->visible);
    }
    last = tray->y;
    ASSERT_LT(slides, 10);
  }
  EXPECT_EQ(slides, 4);  // 92 px at 23.04 px a frame
  EXPECT_LE(tray->y, -tray->get_height());
  EXPECT_FALSE(tray->visible);
  EXPECT_EQ(rt::field(prefs(), "volume").asNumber(), 0.5);
  EXPECT_EQ(rt::field(prefs(), "mute").asBool(), false);
  // Hidden and inactive: later frames leave it alone.
  double y = tray->y;
  frame(16);
  EXPECT_EQ(tray->y, y);
}

TEST_F(TrayTest, ShowDuringTheSlideRestartsTheWait) {
  tray->show();
  for (int i = 0; i < 65; ++i) tray->update(16);
  ASSERT_LT(tray->y, 0);
  tray->show();
  EXPECT_EQ(tray->y, 0);
  EXPECT_EQ(SoundTrayAccess::_timer(*tray), 1);
  for (int i = 0; i < 63; ++i) tray->update(16);
  EXPECT_EQ(tray->y, 0);
  tray->update(16);
  EXPECT_NEAR(tray->y, -23.04, 1e-9);
}

TEST_F(TrayTest, ScreenCenterCentresOnTheWindowWhateverTheGameObjectsX) {
  double stageWidth = stage->get_stageWidth();
  game->x = 37;
  tray->scaleX = tray->scaleY = 1;
  tray->screenCenter();
  EXPECT_EQ(tray->scaleX, 2);
  EXPECT_EQ(tray->scaleY, 2);
  EXPECT_DOUBLE_EQ(tray->x, (stageWidth - 160) / 2 - 37);
}

TEST_F(TrayTest, EachBeepKeepsAListMemberAndAMissingBeepStillShows) {
  int32_t before = GxG::sound->list->length;
  tray->show();
  ASSERT_EQ(GxG::sound->list->length, before + 1);
  rt::Ref<gx::GxSound> beep = rt::refCast<gx::GxSound>(GxG::sound->list->members->back());
  EXPECT_TRUE(beep->get_playing());
  EXPECT_FALSE(beep->autoDestroy);
  // The beep ends (the platform's frame pump polls before the frame event);
  // the member stays taken.
  backend->advance(beep->get_length() + 10);
  platform::SoundMixer::poll();
  frame(16);
  EXPECT_FALSE(beep->get_playing());
  EXPECT_TRUE(beep->exists);
  tray->show();
  EXPECT_EQ(GxG::sound->list->length, before + 2);

  platform::Assets::unregister("gx/sounds/beep.ogg");
  tray->show(true);  // silent: no beep either way
  tray->show();
  EXPECT_EQ(GxG::sound->list->length, before + 2);
  EXPECT_TRUE(tray->visible);
  EXPECT_TRUE(tray->active);
  EXPECT_EQ(tray->y, 0);
}

TEST_F(TrayTest, VolumeAndMuteComeBackAfterARestart) {
  // Run 1: volume 0.3 and mute, the global slot rebound to the game's save
  // as the title screen does, then the tray hides.
  GxG::sound->set_volume(0.3);
  GxG::sound->toggleMuted();
  ASSERT_TRUE(tray->active);
  ASSERT_TRUE(GxG::save->bind(rt::Value("game"), rt::Value("tolvadev")));
  rt::setField(rt::Value(GxG::save->data), "score", rt::Value(12));
  for (int i = 0; i < 200 && tray->active; ++i) frame(16);
  ASSERT_FALSE(tray->active);
  GxG::save->flush();

  // Run 2: the stores are read from disk again.
  gx::SharedObject::resetForTests();
  auto next = rt::New<gx::SoundFrontEnd>();
  EXPECT_DOUBLE_EQ(next->volume, 0.3);
  EXPECT_TRUE(next->muted);
  auto gameSlot = rt::New<gx::GxSave>();
  ASSERT_TRUE(gameSlot->bind(rt::Value("game"), rt::Value("tolvadev")));
  EXPECT_EQ(rt::field(rt::Value(gameSlot->data), "score").asNumber(), 12);
  EXPECT_FALSE(rt::hasField(rt::Value(gameSlot->data), "volume"));
  EXPECT_FALSE(rt::hasField(rt::Value(gameSlot->data), "mute"));
  next->destroy(true);
}

}  // namespace

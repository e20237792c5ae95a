// The splash state in a running game object: the real front ends, the audio
// layer on the fake backend, frames of whole milliseconds.
#include <gtest/gtest.h>

#include "AudioGameFixture.h"
#include "engine/input/GxKeyboard.h"
#include "engine/sound/GxSound.h"
#include "engine/system/GxSplash.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "tests/engine/core/access/GxGameAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/engine/sound/access/GxSplashAccess.h"

using gxtest::GameAccess;
using gxtest::GameBaseAccess;

using gx::GxG;
using gx::GxSplash;
using gxtest::SplashAccess;

namespace {

class Splash : public gxtest::AudioGameTest {
 protected:
  void TearDown() override {
    if (game && GameBaseAccess::_state(*game)) GameBaseAccess::_state(*game)->destroy();
    GxSplash::muted = false;
    AudioGameTest::TearDown();
  }
  // The game on its initial state, then the splash run directly: settings
  // set first to values the splash changes, so that their return shows.
  rt::Ref<GxSplash> runSplash() {
    gxtest::GameOptions o;
    o.record = false;
    makeGame(o);
    GxG::cameras->set_bgColor(gx::GxColor(int32_t(0xFF336699)));
    GxG::fixedTimestep = true;
    GxG::autoPause = true;
    GxSplash::nextState = rt::classValueOf<gxtest::RecState>();
    auto splash = rt::New<GxSplash>();
    GxG::switchState(splash);
    frame(17);
    EXPECT_EQ(GameBaseAccess::_state(*game), rt::Ref<gx::GxState>(splash));
    return splash;
  }
  // The splash runs to its end: the settings come back, and no switch is
  // asked for (its next state makes none).
  void expectNoSwitchAfter(const rt::Ref<GxSplash>& splash) {
    for (int ms = 0; !GxG::keys->enabled && ms < 10000; ms += 10) frame(10);
    ASSERT_TRUE(GxG::keys->enabled);
    EXPECT_EQ(GameBaseAccess::_requestedState(*game), rt::Ref<gx::GxState>(splash));
    frame(17);
    EXPECT_EQ(GameBaseAccess::_state(*game), rt::Ref<gx::GxState>(splash));
  }
  size_t sounds() const { return GxG::sound->list->members ? GxG::sound->list->members->size() : 0; }
  bool onStage(const rt::Ref<platform::DisplayObject>& d) const {
    return d && d->get_parent() == static_cast<platform::DisplayObjectContainer*>(stage.get());
  }

};

TEST_F(Splash, WithSkippingOnNoSplashIsMade) {
  gxtest::GameOptions o;
  o.record = false;
  makeGame(o);
  EXPECT_EQ(GameBaseAccess::_state(*game)->classInfo().name(), "test.RecState");
  EXPECT_TRUE(GxSplash::nextState.isNull());
  frame(17);
  EXPECT_EQ(GameBaseAccess::_state(*game)->classInfo().name(), "test.RecState");
  EXPECT_TRUE(GxSplash::nextState.isNull());
}

TEST_F(Splash, AtAGameResetWithSkippingOffTheSplashComesFirst) {
  gxtest::GameOptions o;
  o.record = false;
  o.skipSplash = false;
  makeGame(o);
  ASSERT_EQ(GameBaseAccess::_state(*game)->classInfo().name(), "gx.system.GxSplash");
  EXPECT_EQ(GxSplash::nextState, rt::classValueOf<gxtest::RecState>());
  EXPECT_TRUE(GameAccess::_skipSplash(*game));
  EXPECT_FALSE(GxG::fixedTimestep);
}

TEST_F(Splash, FiveTimedStepsThenAFadeThenTheNextStateWithTheSettingsBack) {
  auto splash = runSplash();
  // Created: settings changed, caption white, jingle started, nothing drawn.
  EXPECT_EQ(int32_t(GxG::cameras->get_bgColor()), int32_t(0xFF000000));
  EXPECT_FALSE(GxG::fixedTimestep);
  EXPECT_FALSE(GxG::autoPause);
  EXPECT_FALSE(GxG::keys->enabled);
  ASSERT_TRUE(SplashAccess::_text(*splash));
  EXPECT_EQ(SplashAccess::_text(*splash)->get_text(), "Gx");
  EXPECT_EQ(SplashAccess::_text(*splash)->get_textColor(), 0xFFFFFF);
  EXPECT_TRUE(onStage(SplashAccess::_sprite(*splash)));
  EXPECT_TRUE(onStage(SplashAccess::_text(*splash)));
  EXPECT_EQ(sounds(), 1u);
  EXPECT_EQ(backend->openVoices(), 1u);

  // The steps, counted in game time from the creation, 1 ms per frame. The
  // step that created the splash already counted its 17 ms: the time step
  // was variable by the time the timers were updated.
  const double times[] = {0.041, 0.184, 0.334, 0.495, 0.636};
  const int32_t colors[] = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
  int ms = 17;
  for (int part = 0; part < 5; ++part) {
    while (SplashAccess::_curPart(*splash) == part && ms < 1000) {
      frame(1);
      ++ms;
    }
    SCOPED_TRACE(part);
    EXPECT_EQ(SplashAccess::_curPart(*splash), part + 1);
    EXPECT_NEAR(ms / 1000.0, times[part], 0.0015);
    EXPECT_EQ(SplashAccess::_text(*splash)->get_textColor(), colors[part]);
    EXPECT_EQ(SplashAccess::_text(*splash)->get_text(), "Gx");
  }
  // The fade: 3 s, eased out, logo and caption together.
  for (int i = 0; i < 150; ++i) frame(10);  // 1.5 s
  EXPECT_NEAR(SplashAccess::_sprite(*splash)->alpha, 0.25, 0.02);
  EXPECT_DOUBLE_EQ(SplashAccess::_text(*splash)->alpha, SplashAccess::_sprite(*splash)->alpha);
  EXPECT_EQ(GameBaseAccess::_requestedState(*game), rt::Ref<gx::GxState>(splash));
  while (GameBaseAccess::_requestedState(*game) == rt::Ref<gx::GxState>(splash) && ms < 10000) {
    frame(10);
    ms += 10;
  }
  // Completed: the settings are back the moment the next state is asked for.
  ASSERT_NE(GameBaseAccess::_requestedState(*game), rt::Ref<gx::GxState>(splash));
  EXPECT_EQ(GameBaseAccess::_requestedState(*game)->classInfo().name(), "test.RecState");
  EXPECT_EQ(int32_t(GxG::cameras->get_bgColor()), int32_t(0xFF336699));
  EXPECT_TRUE(GxG::fixedTimestep);
  EXPECT_TRUE(GxG::autoPause);
  EXPECT_TRUE(GxG::keys->enabled);
  EXPECT_TRUE(GameBaseAccess::_gameJustStarted(*game));
  EXPECT_FALSE(onStage(SplashAccess::_sprite(*splash)));
  EXPECT_FALSE(onStage(SplashAccess::_text(*splash)));
  frame(17);
  EXPECT_EQ(GameBaseAccess::_state(*game)->classInfo().name(), "test.RecState");
  EXPECT_FALSE(splash->exists);
  EXPECT_FALSE(SplashAccess::_sprite(*splash));
  EXPECT_FALSE(GameBaseAccess::_gameJustStarted(*game));  // the new state started the game
}

TEST_F(Splash, ANextStateThatMakesNoStateRequestsNoSwitch) {
  auto splash = runSplash();
  GxSplash::nextState = rt::classValueOf<gx::GxBasic>();  // an instance, but not a state
  expectNoSwitchAfter(splash);
}

TEST_F(Splash, NoNextStateRequestsNoSwitch) {
  auto splash = runSplash();
  GxSplash::nextState = rt::Value();
  expectNoSwitchAfter(splash);
}

TEST_F(Splash, LogoAndCaptionLayout) {
  auto splash = runSplash();
  EXPECT_EQ(stage->get_stageWidth(), 1280);
  EXPECT_EQ(SplashAccess::_sprite(*splash)->x, 640);
  EXPECT_EQ(SplashAccess::_sprite(*splash)->y, 340);
  EXPECT_EQ(SplashAccess::_text(*splash)->x, 0);
  EXPECT_EQ(SplashAccess::_text(*splash)->get_width(), 1280);
  EXPECT_EQ(SplashAccess::_text(*splash)->y, 420);
  EXPECT_EQ(SplashAccess::_sprite(*splash)->scaleX, 1);
  // With the game scaled by a half: 20 and 80 game pixels become 10 and 40.
  game->scaleX = game->scaleY = 0.5;
  splash->onResize(640, 360);
  EXPECT_EQ(SplashAccess::_sprite(*splash)->x, 320);
  EXPECT_EQ(SplashAccess::_sprite(*splash)->y, 170);
  EXPECT_EQ(SplashAccess::_text(*splash)->get_width(), 1280);
  EXPECT_EQ(SplashAccess::_text(*splash)->y, 210);
  EXPECT_EQ(SplashAccess::_text(*splash)->scaleY, 0.5);
  game->scaleX = game->scaleY = 1;
  // After the last step the logo is complete: every piece has painted.
  for (int i = 0; i < 700; ++i) frame(1);
  EXPECT_EQ(SplashAccess::_curPart(*splash), 5);
  EXPECT_EQ(SplashAccess::_text(*splash)->get_textColor(), 0x04CDFB);
  auto shot = rt::New<platform::BitmapData>(120, 120, true, 0);
  auto m = rt::New<platform::Matrix>(1.0, 0.0, 0.0, 1.0, 60.0, 60.0);
  shot->draw(SplashAccess::_sprite(*splash), m);
  EXPECT_EQ(uint32_t(shot->getPixel32(60, 60)), 0xFF00B922u);       // centre square
  EXPECT_EQ(uint32_t(shot->getPixel32(60 - 45, 60 - 45)), 0xFFFFC132u);  // top left
  EXPECT_EQ(uint32_t(shot->getPixel32(60 + 45, 60 - 45)), 0xFFF5274Eu);  // top right
  EXPECT_EQ(uint32_t(shot->getPixel32(60 - 45, 60 + 45)), 0xFF3641FFu);  // bottom left
  EXPECT_EQ(uint32_t(shot->getPixel32(60 + 45, 60 + 45)), 0xFF04CDFBu);  // bottom right
}

TEST_F(Splash, MutedPlaysNothing) {
  GxSplash::muted = true;
  auto splash = runSplash();
  EXPECT_EQ(sounds(), 0u);
  EXPECT_EQ(backend->openVoices(), 0u);
  EXPECT_FALSE(GxG::fixedTimestep);  // everything else as usual
  for (int i = 0; i < 700; ++i) frame(1);
  EXPECT_EQ(SplashAccess::_curPart(*splash), 5);
  EXPECT_EQ(backend->openVoices(), 0u);
}

TEST_F(Splash, TweensReachTheKitSpritesAndTextFieldsPositionAndAlpha) {
  gxtest::GameOptions o;
  o.record = false;
  makeGame(o);
  auto sprite = rt::New<platform::Sprite>();
  auto text = rt::New<platform::TextField>();
  for (const rt::Value& target : {rt::Value(sprite), rt::Value(text)}) {
    auto values = rt::newRecord();
    values->set("alpha", rt::Value(0.25));
    values->set("x", rt::Value(30));
    values->set("y", rt::Value(-12.5));
    gx::GxTween::tween(target, rt::Value(values), 1);
  }
  gx::GxTween::globalManager->update(0.5);
  EXPECT_NEAR(sprite->alpha, 0.625, 1e-9);
  EXPECT_NEAR(text->alpha, 0.625, 1e-9);
  gx::GxTween::globalManager->update(0.5);
  for (const platform::DisplayObject* d : {static_cast<platform::DisplayObject*>(sprite.get()),
                                           static_cast<platform::DisplayObject*>(text.get())}) {
    EXPECT_EQ(d->alpha, 0.25);
    EXPECT_EQ(d->x, 30);
    EXPECT_EQ(d->y, -12.5);
  }
}

}  // namespace

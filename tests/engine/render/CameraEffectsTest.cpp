// Flash, fade and shake, in update steps of 0.25 s: alphas as accumulated
// sums, callbacks exactly once, forcing rules, and stopFX.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/util/GxAxes.h"
#include "tests/engine/render/access/GxCameraAccess.h"

namespace gxtest {
namespace {

using gx::GxAxes;
using gx::GxCamera;
using gx::GxG;

using CameraEffects = CameraTest;

// Each update takes elapsed divided by duration off the alpha, here 0.25 / 1, so the four steps
// give 0.75, 0.5, 0.25 and 0. The callback comes in the same update that reaches 0, and the three
// further updates show that it does not come again.
TEST_F(CameraEffects, FlashFadesOverItsDurationAndCallsBackOnce) {
  auto cam = rt::New<GxCamera>();
  int calls = 0;
  cam->flash(gx::GxColor(int32_t(0xFFFF0000)), 1, counter(calls));
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*cam), 1);
  const double alphas[] = {0.75, 0.5, 0.25};
  for (double a : alphas) {
    cam->update(0.25);
    EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*cam), a);
    EXPECT_EQ(calls, 0);
  }
  cam->update(0.25);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*cam), 0);
  EXPECT_EQ(calls, 1);
  updates(*cam, 3, 0.25);
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraEffects, FlashForcingRules) {
  auto cam = rt::New<GxCamera>();
  int first = 0, second = 0;
  cam->flash(gx::GxColor(gx::GxColor::RED), 1, counter(first));
  cam->update(0.25);
  cam->flash(gx::GxColor(gx::GxColor::BLUE), 1, counter(second));  // unforced: ignored
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*cam), 0.75);
  EXPECT_EQ(int32_t(CameraAccess::_fxFlashColor(*cam)), gx::GxColor::RED);
  // The last argument forces a restart: the alpha returns to 1 and the colour and callback are
  // replaced. The replaced callback is dropped without being called, so first stays 0. Both BLUE
  // flashes share one counter, so a final count of 1 also proves that the ignored call left no
  // callback behind.
  cam->flash(gx::GxColor(gx::GxColor::BLUE), 1, counter(second), true);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*cam), 1);
  EXPECT_EQ(int32_t(CameraAccess::_fxFlashColor(*cam)), gx::GxColor::BLUE);
  updates(*cam, 4, 0.25);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(CameraEffects, ZeroDurationsEndAtTheNextUpdate) {
  auto cam = rt::New<GxCamera>();
  int flashCalls = 0, fadeCalls = 0;
  cam->flash(gx::GxColor(gx::GxColor::WHITE), 0, counter(flashCalls));
  cam->fade(gx::GxColor(gx::GxColor::BLACK), -1, false, counter(fadeCalls));
  // Durations of 0 and -1 are both stored as 0.000001, which keeps the division by the duration
  // finite. One step of 0.25 s is then 250,000 durations long, so both effects overshoot, are held
  // at their end value and call back in that single update.
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashDuration(*cam), 0.000001);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeDuration(*cam), 0.000001);
  cam->update(0.25);
  EXPECT_EQ(flashCalls, 1);
  EXPECT_EQ(fadeCalls, 1);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*cam), 1);
}

TEST_F(CameraEffects, FadeOutCompletesCoveringAndStays) {
  auto cam = rt::New<GxCamera>();
  int calls = 0;
  cam->fade(gx::GxColor(gx::GxColor::BLACK), 1, false, counter(calls));
  // A fade out starts just above zero rather than at zero, and that offset stays in the running
  // sum: 0.000001 + 3 * 0.25 = 0.750001 after three updates.
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*cam), 0.000001);
  EXPECT_FALSE(CameraAccess::_fxFadeCompleted(*cam));
  updates(*cam, 3, 0.25);
  EXPECT_NEAR(CameraAccess::_fxFadeAlpha(*cam), 0.750001, 1e-12);
  EXPECT_EQ(calls, 0);
  // The fourth step would give 1.000001. The alpha is held at 1, and completion and the callback
  // come in this same update.
  cam->update(0.25);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*cam), 1);
  EXPECT_TRUE(CameraAccess::_fxFadeCompleted(*cam));
  EXPECT_EQ(calls, 1);
  // Completion does not clear a fade out: the colour keeps covering the view at alpha 1 through
  // later updates, with no second callback.
  updates(*cam, 4, 0.25);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*cam), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraEffects, FadeInCompletesAtZero) {
  auto cam = rt::New<GxCamera>();
  int calls = 0;
  cam->fade(gx::GxColor(gx::GxColor::BLACK), 1, true, counter(calls));
  // A fade in mirrors the fade out and starts just below 1. Three steps leave about 0.249999, so
  // the fourth would go below zero and is held at 0.
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*cam), 0.999999);
  updates(*cam, 3, 0.25);
  EXPECT_GT(CameraAccess::_fxFadeAlpha(*cam), 0);
  EXPECT_EQ(calls, 0);
  cam->update(0.25);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*cam), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraEffects, FadeForcingRules) {
  auto cam = rt::New<GxCamera>();
  int first = 0, second = 0;
  cam->fade(gx::GxColor(gx::GxColor::BLACK), 1, false, counter(first));
  cam->update(0.25);
  cam->fade(gx::GxColor(gx::GxColor::RED), 1, true, counter(second));  // ignored
  EXPECT_FALSE(CameraAccess::_fxFadeIn(*cam));
  EXPECT_EQ(int32_t(CameraAccess::_fxFadeColor(*cam)), gx::GxColor::BLACK);
  // Forcing replaces direction, colour and callback together and starts the alpha again for the
  // new direction. The first fade never completes, so its callback is lost.
  cam->fade(gx::GxColor(gx::GxColor::RED), 1, true, counter(second), true);
  EXPECT_TRUE(CameraAccess::_fxFadeIn(*cam));
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*cam), 0.999999);
  updates(*cam, 4, 0.25);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Once completed, an unforced fade starts.
  cam->fade(gx::GxColor(gx::GxColor::BLACK), 1, false, counter(first));
  // The flag going back to false is the sign that the new fade was accepted without force, since
  // the previous one had already completed.
  EXPECT_FALSE(CameraAccess::_fxFadeCompleted(*cam));
}

TEST_F(CameraEffects, StopFxDuringFades) {
  auto in = rt::New<GxCamera>();
  int inCalls = 0;
  in->fade(gx::GxColor(gx::GxColor::BLACK), 1, true, counter(inCalls));
  in->update(0.25);
  // For a fade in, stopFX only moves the alpha to its end value of 0. The completed flag and the
  // callback wait for the next update, so the callback still comes, once.
  in->stopFX();
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*in), 0);
  EXPECT_FALSE(CameraAccess::_fxFadeCompleted(*in));
  in->update(0.25);
  EXPECT_EQ(inCalls, 1);
  EXPECT_TRUE(CameraAccess::_fxFadeCompleted(*in));

  auto out = rt::New<GxCamera>();
  int outCalls = 0;
  out->fade(gx::GxColor(gx::GxColor::BLACK), 1, false, counter(outCalls));
  updates(*out, 2, 0.25);
  // For a fade out, stopFX sets the alpha back to 0 but leaves the fade running. The next update
  // gives 0.25, without the 0.000001 offset of a fresh start, and three more are needed to reach 1
  // and call back.
  out->stopFX();
  out->update(0.25);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*out), 0.25);
  updates(*out, 3, 0.25);
  EXPECT_EQ(outCalls, 1);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFadeAlpha(*out), 1);
}

TEST_F(CameraEffects, ShakeStaysWithinTheIntensityAroundTheRestPosition) {
  auto cam = rt::New<GxCamera>();
  const double restX = cam->flashSprite->x, restY = cam->flashSprite->y;
  // The intensity is a fraction of the camera size, so 0.05 allows 0.05 * 640 = 32 pixels across
  // and 0.05 * 360 = 18 down. The 200 updates cover 50 s of the 100 s, so the shake never ends
  // inside the loop.
  cam->shake(0.05, 100);
  bool movedX = false, movedY = false;
  for (int i = 0; i < 200; ++i) {
    cam->update(0.25);
    EXPECT_LE(std::abs(cam->flashSprite->x - restX), 32);
    EXPECT_LE(std::abs(cam->flashSprite->y - restY), 18);
    movedX |= cam->flashSprite->x != restX;
    movedY |= cam->flashSprite->y != restY;
  }
  // Without these two checks a shake that never moved the sprite would pass the limits above.
  EXPECT_TRUE(movedX);
  EXPECT_TRUE(movedY);

  auto vertical = rt::New<GxCamera>();
  vertical->shake(0.05, 100, nullptr, true, GxAxes::Y);
  for (int i = 0; i < 20; ++i) {
    vertical->update(0.25);
    EXPECT_DOUBLE_EQ(vertical->flashSprite->x, restX);
  }
}

TEST_F(CameraEffects, ShakeDrawsTwoRandomFloatsPerUpdate) {
  auto cam = rt::New<GxCamera>();
  cam->set_zoom(2);
  // The rest position is read after the zoom is set, so a move caused by set_zoom itself is not
  // taken for shaking.
  const double restX = cam->flashSprite->x, restY = cam->flashSprite->y;
  // Two generators with the same seed give the same sequence, so the mirror predicts the offsets
  // exactly. One extra draw in the camera's update would put the two out of step from then on.
  GxG::random = rt::New<gx::GxRandom>(777);
  auto mirror = rt::New<gx::GxRandom>(777);
  cam->shake(0.1, 10);
  for (int i = 0; i < 3; ++i) {
    cam->update(0.25);
    // The x offset is drawn before the y offset. The range is 0.1 * 640 = 64 and 0.1 * 360 = 36,
    // and the drawn value is then multiplied by the zoom of 2.
    const double dx = mirror->float_(-64, 64) * 2;
    const double dy = mirror->float_(-36, 36) * 2;
    EXPECT_DOUBLE_EQ(cam->flashSprite->x, restX + dx);
    EXPECT_DOUBLE_EQ(cam->flashSprite->y, restY + dy);
  }
}

TEST_F(CameraEffects, ShakeEndsAtRestWithOneCallback) {
  auto cam = rt::New<GxCamera>();
  const double restX = cam->flashSprite->x, restY = cam->flashSprite->y;
  int calls = 0, ignored = 0;
  cam->shake(0.05, 0.5, counter(calls));
  cam->update(0.25);
  cam->shake(0.5, 10, counter(ignored), false);  // unforced during a shake
  // The refused shake leaves the running one as it was: the intensity is still 0.05, and the end
  // still comes at 0.5 s, in the next update.
  EXPECT_DOUBLE_EQ(CameraAccess::_fxShakeIntensity(*cam), 0.05);
  cam->update(0.25);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(cam->flashSprite->x, restX);
  EXPECT_DOUBLE_EQ(cam->flashSprite->y, restY);
  updates(*cam, 3, 0.25);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ignored, 0);
}

TEST_F(CameraEffects, ShakeWithoutDurationNeverShakesOrCalls) {
  auto cam = rt::New<GxCamera>();
  const double restX = cam->flashSprite->x;
  int calls = 0;
  // The seed is compared before and after to show that a shake with duration 0 or -1 draws no
  // random numbers. Unlike flash and fade, such a shake does not end at the next update with a
  // callback; it never starts.
  const uint32_t seed = uint32_t(GxG::random->get_currentSeed());
  cam->shake(0.05, 0, counter(calls));
  cam->shake(0.05, -1, counter(calls));
  updates(*cam, 3, 0.25);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(cam->flashSprite->x, restX);
  EXPECT_EQ(uint32_t(GxG::random->get_currentSeed()), seed);
}

TEST_F(CameraEffects, StopFxEndsShakeAndFlashAtOnce) {
  auto cam = rt::New<GxCamera>();
  const double restX = cam->flashSprite->x;
  int calls = 0;
  cam->shake(0.05, 10, counter(calls));
  cam->flash(gx::GxColor(gx::GxColor::WHITE), 1, counter(calls));
  cam->update(0.25);
  // Flash and shake end inside stopFX itself, with the sprite back at rest and the flash alpha at
  // 0 before another update. Their callbacks are dropped, unlike that of a fade in; both share one
  // counter, so 0 covers the two.
  cam->stopFX();
  EXPECT_DOUBLE_EQ(cam->flashSprite->x, restX);
  EXPECT_DOUBLE_EQ(CameraAccess::_fxFlashAlpha(*cam), 0);
  updates(*cam, 2, 0.25);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace gxtest

// Transition settings, the transition sub-state and the fade effect, with
// the tweens and timers run by the game loop.
#include <cmath>

#include "TransitionFixture.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/GxTweenManager.h"
#include "runtime/Reflect.h"
#include "tests/engine/addons/access/TransitionAccess.h"
#include "tests/engine/addons/access/TransitionEffectAccess.h"
#include "tests/engine/addons/access/TransitionFadeAccess.h"
#include "tests/engine/tweens/access/GxTweenManagerAccess.h"

namespace {

using gx::GxG;
using gx::GxPoint;
using gx::Transition;
using gx::TransitionData;
using gx::TransitionFade;
using gx::TransitionPhase;
using gxtest::FadeAccess;
using gxtest::TransitionAccess;
using gxtest::TransitionEffectAccess;
using gxtest::TweenManagerAccess;
using rt::Value;

class Fade : public gxtest::TransitionTest {
 protected:
  // Settings of type "fade" with no tile data and the region of the running game. The sign of dx
  // and dy picks the wipe, and 0, 0 gives the alpha fade.
  rt::Ref<TransitionData> data(double dx, double dy, double duration = 1.0, int32_t color = gx::GxColor::BLACK) {
    return rt::New<TransitionData>(std::string("fade"), gx::GxColor(color), duration, rt::New<GxPoint>(dx, dy),
                                   nullptr, gameRegion());
  }
  rt::Ref<rt::Function> counting(int& calls) {
    // The counter is held by reference, so it has to outlive each step in which the callback might
    // still be called.
    return rt::fn([&calls](rt::Args) {
      ++calls;
      return Value();
    });
  }
  // The fade effect the transition holds.
  static rt::Ref<TransitionFade> fadeOf(const rt::Ref<Transition>& t) {
    // The cast gives null when the transition has no effect or one of another type, so callers can
    // assert on the result.
    return rt::Ref<TransitionFade>(dynamic_cast<TransitionFade*>(TransitionAccess::_effect(*t).get()));
  }
  static int alphaAt(const rt::Ref<platform::BitmapData>& b, int x, int y) {
    // The pixel is a signed int. Without the unsigned cast an opaque pixel would shift to -1
    // instead of 255.
    return int(uint32_t(b->getPixel32(x, y)) >> 24);
  }
};

TEST_F(Fade, DefaultSettingsAreAWhiteOneSecondAlphaFadeOverTheGameAtConstruction) {
  start(640, 360);
  auto d = rt::New<TransitionData>();
  EXPECT_EQ(d->type, "fade");
  EXPECT_EQ(d->color.toInt(), gx::GxColor::WHITE);
  EXPECT_EQ(d->duration, 1.0);
  EXPECT_EQ(d->direction->x, 0);
  EXPECT_EQ(d->direction->y, 0);
  EXPECT_FALSE(d->tileData);
  EXPECT_TRUE(d->tweenOptions->get("onComplete").isNull());
  EXPECT_EQ(d->region->width, 640);
  EXPECT_EQ(d->region->height, 360);
  // By name, null arguments take the defaults as well.
  const Value args[] = {Value("tiles"), Value(), Value(0.25)};
  Value byName = rt::createInstance(rt::resolveClass("gx.addons.transition.TransitionData"), args);
  auto* t = byName.as<TransitionData>();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->type, "tiles");
  EXPECT_EQ(t->color.toInt(), gx::GxColor::WHITE);
  EXPECT_EQ(t->duration, 0.25);
  GxG::width = 100;  // the region was taken at construction
  EXPECT_EQ(d->region->width, 640);
}

TEST_F(Fade, TweenValuesForEveryDirectionAndStatus) {
  start();
  auto fx = rt::New<TransitionFade>(data(0, 0));
  // The size is set by hand to two different round numbers, so the expected values are easy to
  // follow and a mix-up of width and height shows.
  FadeAccess::back(*fx)->width = 300;
  FadeAccess::back(*fx)->height = 150;
  // The doubles are compared exactly, so the factor for the diagonals needs all its digits. It
  // gives -200 for the width of 300 and -100 for the height of 150.
  const double W = 1280, H = 720, third = 0.6666666666666666;
  // One row of the table: the direction and phase that go in, then property, start and end for up
  // to two tweens. An empty str2 means that no second tween is wanted.
  struct Case {
    double dx, dy;
    int32_t status;
    const char* str;
    double from, to;
    const char* str2;
    double from2, to2;
  };
  const int32_t C = TransitionPhase::COVER, R = TransitionPhase::REVEAL;
  // COVER ends with the sprite over the screen, and REVEAL runs the same path backwards. For dx =
  // -1 the cover goes from 1280 to -0.5 * 300 = -150.
  const Case cases[] = {
      {0, 0, C, "alpha", 0, 1, "", 0, 0},
      {0, 0, R, "alpha", 1, 0, "", 0, 0},
      {1, 0, C, "x", -300, 0, "", 0, 0},
      {1, 0, R, "x", 0, -300, "", 0, 0},
      {-1, 0, C, "x", W, -0.5 * 300, "", 0, 0},
      {-1, 0, R, "x", -0.5 * 300, W, "", 0, 0},
      {0, 5, C, "y", -150, 0, "", 0, 0},  // only the sign counts
      {0, 1, R, "y", 0, -150, "", 0, 0},
      {0, -1, C, "y", H, -0.5 * 150, "", 0, 0},
      {0, -1, R, "y", -0.5 * 150, H, "", 0, 0},
      {1, 1, C, "x", -300, 0, "y", -150, 0},
      {-1, -1, C, "x", W, -third * 300, "y", H, -third * 150},
      {-1, 1, R, "x", -third * 300, W, "y", 0, -150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " status " + std::to_string(c.status));
    // The values are worked out directly, without starting a tween, so one effect serves for the
    // whole table.
    FadeAccess::setTweenValues(*fx, c.status, c.dx, c.dy);
    EXPECT_EQ(FadeAccess::tweenStr(*fx), c.str);
    EXPECT_EQ(FadeAccess::tweenValStart(*fx), c.from);
    EXPECT_EQ(FadeAccess::tweenValEnd(*fx), c.to);
    EXPECT_EQ(FadeAccess::tweenStr2(*fx), c.str2);
    EXPECT_EQ(FadeAccess::tweenValStart2(*fx), c.from2);
    EXPECT_EQ(FadeAccess::tweenValEnd2(*fx), c.to2);
  }
  fx->destroy();
}

TEST_F(Fade, TheGameWipesAreTruncatedStripsMovingDownwards) {
  start();
  auto in = rt::New<Transition>(data(0, -1, 1.0));
  auto out = rt::New<Transition>(data(0, 1, 0.7));
  auto entry = fadeOf(in);
  auto exit = fadeOf(out);
  ASSERT_TRUE(entry && exit);
  // As a double, 1.4 * 720 falls just below 1008. Truncation then gives 1007 for the half and
  // 2015, not 2016, for the whole strip, and the row numbers below depend on it.
  ASSERT_LT(1.4 * 720, 1008.0);
  for (auto& fx : {entry, exit}) {
    auto px = FadeAccess::back(*fx)->get_pixels();
    ASSERT_TRUE(px);
    EXPECT_EQ(px->get_width(), 1);
    EXPECT_EQ(px->get_height(), 2015);
    // The bitmap is a single pixel wide and is stretched to 1792. From x = -200 it reaches 1592,
    // past both edges of the 1280 wide screen.
    EXPECT_EQ(FadeAccess::back(*fx)->get_width(), 1.4 * 1280);
    EXPECT_EQ(FadeAccess::back(*fx)->get_height(), 2015);
    EXPECT_EQ(FadeAccess::back(*fx)->x, -200);
    // With a scroll factor of 0 the strip stays in place on the screen wherever the camera has
    // scrolled to.
    EXPECT_EQ(FadeAccess::back(*fx)->scrollFactor->x, 0);
    EXPECT_EQ(FadeAccess::back(*fx)->scrollFactor->y, 0);
  }
  // Exit: solid upper half, then 1007 rows fading to transparent at the
  // bottom edge. Entry: the mirror image.
  auto outPx = FadeAccess::back(*exit)->get_pixels(), inPx = FadeAccess::back(*entry)->get_pixels();
  // The two strips have the same size and colour but opposite gradients, so sharing one bitmap
  // would turn one of them upside down.
  EXPECT_NE(outPx.get(), inPx.get());
  EXPECT_EQ(uint32_t(outPx->getPixel32(0, 0)), 0xFF000000u);
  EXPECT_EQ(alphaAt(outPx, 0, 1007), 255);
  EXPECT_GT(alphaAt(outPx, 0, 1008), 250);
  EXPECT_LT(alphaAt(outPx, 0, 2014), 5);
  EXPECT_LT(alphaAt(inPx, 0, 0), 5);
  EXPECT_GT(alphaAt(inPx, 0, 1006), 250);
  EXPECT_EQ(alphaAt(inPx, 0, 1007), 255);
  EXPECT_EQ(alphaAt(inPx, 0, 2014), 255);

  in->start(TransitionPhase::REVEAL);
  out->start(TransitionPhase::COVER);
  // The entry starts at half its height, -0.5 * 2015, which puts its solid lower half over the
  // screen. The exit starts fully above the screen and ends at 0, with its solid upper half over
  // the 720 rows.
  EXPECT_EQ(FadeAccess::back(*entry)->y, -1007.5);
  EXPECT_EQ(FadeAccess::tweenValEnd(*entry), 720);
  EXPECT_EQ(FadeAccess::back(*exit)->y, -2015);
  EXPECT_EQ(FadeAccess::tweenValEnd(*exit), 0);
  // At 120 steps a second, 84 steps end the exit while the entry still has 0.3 s, or 36 steps, to
  // go.
  step(84);  // 0.7 s
  EXPECT_NEAR(FadeAccess::back(*exit)->y, 0, 1e-6);
  EXPECT_LT(FadeAccess::back(*entry)->y, 720);
  step(36);  // 1.0 s
  EXPECT_NEAR(FadeAccess::back(*entry)->y, 720, 1e-6);
  in->destroy();
  out->destroy();
}

TEST_F(Fade, TheDiagonalWipeTakesItsAlphaFromTheGreyImage) {
  // In a 64 x 64 game the image block is 2 * 64 = 128 wide, the image's own size, so pixels can be
  // compared one to one. The whole bitmap is 3 * 64 = 192.
  start(64, 64);
  auto image = rt::New<gx::GraphicDiagonalGradient>();
  ASSERT_EQ(image->get_width(), 128);
  ASSERT_EQ(image->get_height(), 128);
  // The colour has an alpha of 0x80 and three different channels, so the checks can tell the
  // colour's own alpha from the image's and would notice a swapped channel.
  auto fx = rt::New<TransitionFade>(
      rt::New<TransitionData>(std::string("fade"), gx::GxColor(int32_t(0x80336699)), 1.0, rt::New<GxPoint>(-1.0, 1.0)));
  auto b = FadeAccess::getGradient(*fx);
  ASSERT_EQ(b->get_width(), 192);
  ASSERT_EQ(b->get_height(), 192);
  // The first 64 rows and columns keep the colour's own alpha.
  EXPECT_EQ(uint32_t(b->getPixel32(0, 0)), 0x80336699u);
  EXPECT_EQ(uint32_t(b->getPixel32(191, 10)), 0x80336699u);
  EXPECT_EQ(uint32_t(b->getPixel32(10, 191)), 0x80336699u);
  // The lower-right block is the image scaled to 128 x 128: its alpha is the
  // grey level, and the colour stays.
  for (auto [x, y] : {std::pair{0, 0}, {40, 44}, {60, 66}, {80, 70}, {100, 60}, {127, 127}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const uint32_t p = uint32_t(b->getPixel32(64 + x, 64 + y));
    // In a grey image the channels are equal, so red serves as the grey level. The tolerance of 2
    // leaves room for rounding.
    EXPECT_NEAR(int(p >> 24), image->getPixel32(x, y) >> 16 & 0xFF, 2);
    EXPECT_EQ(p & 0xFFFFFF, 0x336699u);
  }
  // Inside the block the image's level replaces the alpha of 0x80: the corner nearest the solid
  // part is opaque and the far one is clear.
  EXPECT_EQ(uint32_t(b->getPixel32(64, 64)) >> 24, 255u);
  EXPECT_EQ(uint32_t(b->getPixel32(191, 191)) >> 24, 0u);
  // The sprite shows it turned towards the direction, hitbox = bitmap.
  EXPECT_TRUE(FadeAccess::back(*fx)->flipX);
  EXPECT_FALSE(FadeAccess::back(*fx)->flipY);
  EXPECT_EQ(FadeAccess::back(*fx)->get_width(), 192);
  fx->destroy();
}

TEST_F(Fade, FinishedComesOneStepAfterTheTweenCompletes) {
  start();
  // A duration of 3 / 120 s lasts exactly three steps, which lets the test count them.
  auto t = rt::New<Transition>(data(0, 0, 3 / 120.0));
  int calls = 0;
  t->set_finishCallback(counting(calls));
  t->start(TransitionPhase::COVER);
  auto fx = TransitionAccess::_effect(*t);
  EXPECT_EQ(TransitionEffectAccess::_endStatus(*fx), TransitionPhase::COVERED);
  int n = 0;
  // The loop ends when the manager has dropped the tween. The limit of 10 keeps a tween that never
  // ends from hanging the test.
  while (TweenManagerAccess::_tweens(*gx::GxTween::globalManager).size() > 0 && n < 10) {
    step();
    ++n;
  }
  EXPECT_EQ(n, 3);
  EXPECT_EQ(FadeAccess::back(dynamic_cast<TransitionFade&>(*fx))->alpha, 1);
  // The fade has reached its end value, but the effect reports it a step later. Code that waits
  // for the end must use the callback or finished, not the alpha.
  EXPECT_FALSE(fx->finished);
  EXPECT_EQ(calls, 0);
  step();
  EXPECT_TRUE(fx->finished);
  EXPECT_EQ(calls, 1);
  // The callback is cleared once it has been called, so a transition that is started again needs a
  // new one.
  EXPECT_FALSE(t->get_finishCallback());
  step(3);
  EXPECT_EQ(calls, 1);
  t->destroy();
}

TEST_F(Fade, ADestroyedTransitionIsSafeAndCallsNothing) {
  start();
  // The tween lasts four steps and just one is taken before destroy, so it is still running when
  // its objects go.
  auto t = rt::New<Transition>(data(0, 1, 4 / 120.0));
  int calls = 0;
  t->set_finishCallback(counting(calls));
  t->start(TransitionPhase::COVER);
  step();
  // This reference keeps the effect alive after the transition lets go of it, so its state can be
  // looked at.
  rt::Ref<gx::TransitionEffect> fx = TransitionAccess::_effect(*t);
  t->destroy();  // the effect is destroyed as a member, then again
  EXPECT_FALSE(TransitionAccess::_effect(*t));
  EXPECT_FALSE(fx->finishCallback);
  EXPECT_FALSE(FadeAccess::back(dynamic_cast<TransitionFade&>(*fx)));
  fx->destroy();
  t->destroy();
  step(8);  // the tween and its timer run out on the destroyed objects
  EXPECT_EQ(calls, 0);
  // The tween still ends and marks the effect as finished, but the callback was dropped by
  // destroy, so the count stays at 0.
  EXPECT_TRUE(fx->finished);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*gx::GxTween::globalManager).empty());
}

TEST_F(Fade, ASecondEffectFromTheSameSettingsLeavesTheFirstTweensHookAlone) {
  start();
  auto shared = data(0, 0, 2 / 120.0);
  auto first = rt::New<Transition>(shared);
  auto second = rt::New<Transition>(shared);
  int firstCalls = 0, secondCalls = 0;
  first->set_finishCallback(counting(firstCalls));
  second->set_finishCallback(counting(secondCalls));
  first->start(TransitionPhase::COVER);
  // start writes the effect's hook into the options object, which both transitions share. The
  // first hook is kept to show that the second start replaces it.
  Value firstHook = shared->tweenOptions->get("onComplete");
  step();
  second->start(TransitionPhase::REVEAL);
  EXPECT_NE(shared->tweenOptions->get("onComplete"), firstHook);
  // The second effect needs two steps for its tween and one more to report. The first is a step
  // ahead and still calls its own hook, the one it was started with.
  step(4);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_TRUE(TransitionAccess::_effect(*first)->finished);
  EXPECT_TRUE(TransitionAccess::_effect(*second)->finished);
  // A destroyed effect takes its own hook out of the shared options.
  second->destroy();
  EXPECT_TRUE(shared->tweenOptions->get("onComplete").isNull());
  first->destroy();
}

TEST_F(Fade, AnExitWipeCoversTheTopWhetherOrNotTheEntryIsStillOpen) {
  start();
  auto entryData = data(0, -1, 1.0), exitData = data(0, 1, 0.7);
  auto entry = rt::New<Transition>(entryData);
  // Checks the rows 0 to 1006 of the strip, the part that is over the screen when an exit has
  // finished.
  auto opaqueTop = [&](const rt::Ref<Transition>& t) {
    auto px = FadeAccess::back(*fadeOf(t))->get_pixels();
    for (int y = 0; y <= 1006; ++y)
      if (alphaAt(px, 0, y) != 255) return false;
    return true;
  };
  // The exit is built while the entry's strip of the same size and colour exists. Reusing that
  // strip would leave its top transparent.
  auto whileOpen = rt::New<Transition>(exitData);
  EXPECT_TRUE(opaqueTop(whileOpen));
  // The entry's own pixels are untouched by the exit.
  auto entryPx = FadeAccess::back(*fadeOf(entry))->get_pixels();
  EXPECT_LT(alphaAt(entryPx, 0, 0), 5);
  entry->destroy();
  // With the entry gone and the cache cleared, the same settings must give the same solid top
  // again.
  GxG::bitmap->clearCache();
  auto afterClose = rt::New<Transition>(exitData);
  EXPECT_TRUE(opaqueTop(afterClose));
  whileOpen->destroy();
  afterClose->destroy();
}

TEST_F(Fade, OnlyFadeMakesAnEffect) {
  start(64, 64);
  // The type "wipe" gives a transition without an effect. Reading the callback, starting and
  // destroying must all work without one.
  auto tiles = rt::New<Transition>(rt::New<TransitionData>(std::string("wipe")));
  EXPECT_FALSE(TransitionAccess::_effect(*tiles));
  EXPECT_FALSE(tiles->get_finishCallback());
  tiles->start(TransitionPhase::COVER);  // nothing to run
  tiles->destroy();
}

}  // namespace

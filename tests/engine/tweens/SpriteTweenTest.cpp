// Angle and colour tweens on a sprite, and the property tween on a sprite.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxSprite.h"
#include "engine/tweens/AngleTween.h"
#include "engine/tweens/CircularMotion.h"
#include "engine/tweens/LinearMotion.h"
#include "engine/tweens/ColorTween.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/VarTween.h"
#include "runtime/Reflect.h"
#include "tests/engine/tweens/access/GxTweenManagerAccess.h"

using gxtest::TweenManagerAccess;
using gxtest::opts;
using rt::Value;

namespace {

class SpriteTween : public gxtest::TweenTest {};

TEST_F(SpriteTween, AngleWrapsOnTheSprite) {
  auto sprite = rt::New<gx::GxSprite>();
  auto t = manager->angle(sprite, 370, 370, 1);
  EXPECT_EQ(sprite->angle, 10);  // set at once, wrapped
  t->cancel();
  t = manager->angle(sprite, 0, 720, 1);
  manager->update(0.75);
  EXPECT_EQ(t->angle, 540);
  EXPECT_EQ(sprite->angle, 180);
  manager->update(0.25);
  EXPECT_EQ(t->angle, 720);
  EXPECT_EQ(sprite->angle, 0);
  auto neg = manager->angle(sprite, -450, -450, 1);
  EXPECT_EQ(sprite->angle, -90);
  EXPECT_TRUE(neg->isTweenOf(Value(sprite), Value("angle")));
  EXPECT_TRUE(neg->isTweenOf(Value(sprite), Value()));
  EXPECT_FALSE(neg->isTweenOf(Value(sprite), Value("color")));
  EXPECT_TRUE(manager->angle(nullptr, 0, 1, 1)->isTweenOf(Value(), Value()));  // its sprite is null too
  EXPECT_FALSE(manager->angle(nullptr, 0, 1, 1)->isTweenOf(Value(sprite), Value()));
}

TEST_F(SpriteTween, ColourChannelsTruncateAndClamp) {
  struct Case { uint32_t from, to; const char* ease; uint32_t at; double alpha; };
  const Case cases[] = {
      {0xFF000000u, 0xFFFFFFFFu, nullptr, 0xFF7F7F7Fu, 1.0},
      {0x00336699u, 0xFF336699u, nullptr, 0x7F336699u, 127.0 / 255},
      // backOut overshoots at 0.5 (1.0877): every rising channel clamps to 255.
      {0xFF000000u, 0xFFFFFFFFu, "backOut", 0xFFFFFFFFu, 1.0},
      // ... and a falling one to 0.
      {0xFFFFFFFFu, 0xFF000000u, "backOut", 0xFF000000u, 1.0},
  };
  for (const Case& c : cases) {
    auto sprite = rt::New<gx::GxSprite>();
    auto options = c.ease ? opts({{"ease", Value(gx::GxEase::byName(c.ease))}}) : nullptr;
    auto t = manager->color(sprite, 1, c.from, c.to, options);
    manager->update(0.5);
    EXPECT_EQ(t->color, c.at) << std::hex << c.from;
    EXPECT_EQ(uint32_t(int32_t(sprite->color)), c.at) << std::hex << c.from;
    EXPECT_DOUBLE_EQ(sprite->alpha, c.alpha) << std::hex << c.from;
    EXPECT_TRUE(t->isTweenOf(Value(sprite), Value("color")));
    EXPECT_FALSE(t->isTweenOf(Value(sprite), Value("angle")));
  }
  // Without a sprite it is a tween of null; its colours are stored fields,
  // written by name as any colour value.
  auto none = manager->color(nullptr, 1, 0xFF000000u, 0xFFFFFFFFu);
  EXPECT_TRUE(none->isTweenOf(Value(), Value()));
  EXPECT_TRUE(none->isTweenOf(Value(), Value("color")));
  rt::setField(Value(none), "endColor", Value(double(0xFF00FF00u)));
  EXPECT_EQ(none->endColor, 0xFF00FF00u);
  EXPECT_EQ(rt::field(Value(none), "endColor"), Value(int32_t(0xFF00FF00u)));
}

TEST_F(SpriteTween, FactoriesByNameThroughTheGlobalManager) {
  gx::GxTween::globalManager = manager;
  const Value cls = rt::resolveClass("gx.tweens.GxTween");
  auto sprite = rt::New<gx::GxSprite>();
  // A colour by name: a signed int or a positive 0xAARRGGBB number.
  const Value c = rt::call(rt::getStatic(cls, "color"), {Value(sprite), Value(1), Value(int32_t(0xFF000000u)),
                                                          Value(double(0xFFFFFFFFu))});
  ASSERT_TRUE(c.as<gx::ColorTween>());
  EXPECT_EQ(c.as<gx::ColorTween>()->endColor, 0xFFFFFFFFu);
  EXPECT_EQ(rt::getProperty(c, "startColor").asInt(), int32_t(0xFF000000u));
  const Value a = rt::call(rt::getStatic(cls, "angle"), {Value(sprite), Value(0), Value(90)});
  EXPECT_EQ(a.as<gx::AngleTween>()->duration, 1);
  // The property tween on the sprite: x through its setter, scale.x through the point.
  auto scaleX = gx::GxTween::tween(Value(sprite), Value(opts({{"scale.x", Value(3)}})), 1);
  EXPECT_TRUE(scaleX->isTweenOf(Value(sprite->scale), Value("x")));
  EXPECT_FALSE(scaleX->isTweenOf(Value(sprite), Value()));
  gx::GxTween::tween(Value(sprite), Value(opts({{"x", Value(100)}})), 1);
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 4u);
  run(4, 0.25);
  EXPECT_EQ(sprite->x, 100);
  EXPECT_EQ(sprite->scale->x, 3);
  EXPECT_EQ(sprite->angle, 90);
  EXPECT_EQ(uint32_t(int32_t(sprite->color)), 0xFFFFFFFFu);
}

TEST_F(SpriteTween, DestroyedTargetsAreWrittenHarmlessly) {
  auto sprite = rt::New<gx::GxSprite>();
  auto object = rt::New<gx::GxObject>();
  manager->angle(sprite, 0, 90, 1);
  manager->color(sprite, 1, 0xFF000000u, 0xFFFFFFFFu);
  gx::GxTween::globalManager = manager;
  gx::GxTween::tween(Value(sprite), Value(opts({{"x", Value(10)}, {"alpha", Value(0)}})), 1);
  manager->linearMotion(object, 0, 0, 10, 0, 1);
  manager->circularMotion(sprite, 0, 0, 5, 0, true, 1);
  manager->update(0.25);
  sprite->destroy();
  object->destroy();
  run(4, 0.25);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
  EXPECT_EQ(object->x, 10);
  EXPECT_EQ(sprite->angle, 90);
}

// A tween of the sprite's scale and a script holding its velocity keep
// those points (which live inside the sprite) after the sprite was destroyed
// and dropped: writing them stays safe, handing them back to the pool does
// nothing, and the pool never hands them out for another use.
TEST_F(SpriteTween, HeldPointsOfADroppedSpriteStaySafe) {
  gx::GxTween::globalManager = manager;
  auto sprite = rt::New<gx::GxSprite>();
  rt::Ref<gx::GxPoint> velocity = sprite->velocity;
  const gx::GxPoint* scale = sprite->scale.get();
  gx::GxTween::tween(Value(sprite), Value(opts({{"scale.x", Value(3)}})), 1);
  manager->update(0.25);
  sprite->destroy();
  sprite = nullptr;
  velocity->put();  // a script returning it to the pool
  run(4, 0.25);
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
  EXPECT_EQ(scale->x, 3);
  velocity->set(4, 5);
  std::vector<rt::Ref<gx::GxPoint>> taken;
  for (int i = 0; i < 64; ++i) {
    taken.push_back(gx::GxPoint::get());
    EXPECT_NE(taken.back().get(), velocity.get());
    EXPECT_NE(taken.back().get(), scale);
  }
  EXPECT_EQ(velocity->x, 4);
  velocity = nullptr;  // the last hold: the sprite's memory goes now (the sanitiser build checks it)
}

}  // namespace

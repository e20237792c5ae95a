// The chainable effects: the wave's strips on fixtures with one colour per
// row, and the effect sprite's copy, chain, offsets and ownership.
#include <cmath>
#include <vector>

#include "TransitionFixture.h"
#include "engine/addons/effects/GxEffectSprite.h"
#include "engine/addons/effects/GxWaveEffect.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/math/GxMath.h"
#include "runtime/Reflect.h"

namespace {

using gx::GxEffectSprite;
using gx::GxWaveDirection;
using gx::GxWaveEffect;
using gx::GxWaveMode;
using platform::BitmapData;
using rt::Value;

// Row y of the fixture is opaque with the colour 0xFF000000 | (y + 1).
rt::Ref<BitmapData> rows(int32_t w = 20, int32_t h = 30) {
  // The bitmap starts out transparent and y + 1 is never 0, so a filled pixel differs from the
  // margin and from the pixels of other rows.
  auto b = rt::New<BitmapData>(w, h, true, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b->setPixel32(x, y, int32_t(0xFF000000u | uint32_t(y + 1)));
  return b;
}

// The first column of the row that holds the fixture's colour, or -1.
int firstX(const rt::Ref<BitmapData>& b, int32_t y) {
  // The search is for the colour that belongs to row y, so a result other than -1 also proves that
  // the row was not moved up or down.
  for (int32_t x = 0; x < b->get_width(); ++x)
    if (uint32_t(b->getPixel32(x, y)) == (0xFF000000u | uint32_t(y + 1))) return x;
  return -1;
}

// Fixture for effects that run without a state of their own: it starts a 320 x 240 game and
// reaches the wave's time by property name.
class Effects : public gxtest::TransitionTest {
 protected:
  void SetUp() override {
    gxtest::TransitionTest::SetUp();
    start(320, 240);
  }
  // The reference is made from a plain address, so the caller must already hold the effect in a
  // Ref of its own, as the tests here do.
  static double time(GxWaveEffect& w) { return rt::getProperty(Value(rt::Ref<GxWaveEffect>(&w)), "_time").asNumber(); }
  static void setTime(GxWaveEffect& w, double t) { rt::setProperty(Value(rt::Ref<GxWaveEffect>(&w)), "_time", Value(t)); }
  static rt::Ref<rt::Array> listOf(std::initializer_list<Value> items) {
    auto a = rt::newArray();
    for (const Value& v : items) a->items.push_back(v);
    return a;
  }
};

TEST_F(Effects, TheWaveWidensThePictureAndAsksForTheMargin) {
  for (GxWaveDirection d : {GxWaveDirection::HORIZONTAL, GxWaveDirection::VERTICAL}) {
    auto wave = rt::New<GxWaveEffect>(GxWaveMode::ALL, 10, 0.5, 3, 5, d);
    auto input = rows();
    auto out = wave->apply(input);
    const bool h = d == GxWaveDirection::HORIZONTAL;
    // An amplitude of 10 needs a margin on both sides: 20 + 2 * 10 = 40 wide, or 30 + 2 * 10 = 50
    // high. The offset of -10 then puts the picture back over its old place.
    EXPECT_EQ(out->get_width(), h ? 40 : 20);
    EXPECT_EQ(out->get_height(), h ? 30 : 50);
    EXPECT_EQ(wave->offset->x, h ? -10 : 0);
    EXPECT_EQ(wave->offset->y, h ? 0 : -10);
    // apply uses up its input, which is why the tests build a new fixture for each call.
    EXPECT_TRUE(input->disposed());
    wave->destroy();
  }
}

TEST_F(Effects, RowsLandWhereTheModeAndPhasePutThem) {
  // The expected columns below are computed with fastSin and then truncated, so its value at 1 is
  // pinned first. A slightly different sine could move a row by a whole pixel.
  EXPECT_DOUBLE_EQ(10 + 10 * gx::GxMath::fastSin(1), 18.421677272162093);
  auto all = rt::New<GxWaveEffect>();
  auto out = all->apply(rows());
  EXPECT_EQ(firstX(out, 0), 10);
  EXPECT_EQ(firstX(out, 5), 18);  // 18.42 truncated
  // At time 0 the phase of row y is y / 5, and 10 is both the margin and the amplitude.
  for (int32_t y = 0; y < 30; ++y)
    EXPECT_EQ(firstX(out, y), rt::toInt32(10 + 10 * gx::GxMath::fastSin(y / 5.0))) << "row " << y;

  auto startWave = rt::New<GxWaveEffect>(GxWaveMode::START);
  out = startWave->apply(rows());
  // START leaves the lower half alone, so these rows sit exactly at the margin of 10. END does the
  // same for the upper half further down.
  for (int32_t y = 16; y < 30; ++y) EXPECT_EQ(firstX(out, y), 10) << "row " << y;
  EXPECT_EQ(firstX(out, 0), 10);  // amplitude 10 at phase 0

  auto endWave = rt::New<GxWaveEffect>(GxWaveMode::END);
  setTime(*endWave, 1.0);  // a phase at which every waved row moves
  out = endWave->apply(rows());
  for (int32_t y = 0; y < 15; ++y) EXPECT_EQ(firstX(out, y), 10) << "row " << y;
  EXPECT_EQ(firstX(out, 15), 10);  // amplitude 0
  // The amplitude grows from 0 at the middle to its full size at the bottom. Row 29 is 1/30 of the
  // height from the end, which gives 10 * (1 - 0.0667) = 9.33.
  const double a29 = 10 * (1 - (1 / 30.0) / 0.5);
  EXPECT_NEAR(a29, 0.933 * 10, 0.001 * 10);
  // The phase is 5.8 + 1.0 = 6.8, with a sine near 0.494, so the row starts at 10 + 4.6, truncated
  // to 14.
  EXPECT_EQ(firstX(out, 29), rt::toInt32(a29 * gx::GxMath::fastSin(29 / 5.0 + 1.0) + 10));
  for (auto w : {all, startWave, endWave}) w->destroy();
}

TEST_F(Effects, InterlacingMovesOddRowsAgainstEvenOnes) {
  auto shifts = [](double interlace) {
    // The divisor of 1000 makes the phase differ by only 0.001 between neighbouring rows. A larger
    // difference between rows 0 and 1 must then come from the interlacing.
    auto w = rt::New<GxWaveEffect>(GxWaveMode::ALL, 10, 0.5, 3, 1000, GxWaveDirection::HORIZONTAL, interlace);
    setTime(*w, 3.141592653589793 / 2);  // every row near its crest
    auto out = w->apply(rows());
    std::vector<int> xs{firstX(out, 0), firstX(out, 1)};
    w->destroy();
    return xs;
  };
  // Row 0 is exactly at the crest; row 1 a thousandth of a radian past it.
  EXPECT_EQ(shifts(0), (std::vector<int>{20, 19}));
  // An offset of 1 is a full period and brings odd rows back to where 0 has them. Row 1 reaches
  // just under 20 in both cases and is truncated to 19.
  EXPECT_EQ(shifts(1), (std::vector<int>{20, 19}));
  // Half a period turns the shift of the odd row round, from about 10 + 10 to about 10 - 10.
  const auto half = shifts(0.5);
  EXPECT_EQ(half[0], 20);
  EXPECT_LE(half[1], 1);  // in the trough
  auto w = rt::New<GxWaveEffect>();
  const Value self(w);
  // The setter limits the value to 0..1 and answers what it stored, not what it was given. Access
  // by name has to go through the same limit, as the lines below check.
  EXPECT_EQ(w->set_interlaceOffset(2), 1);
  EXPECT_EQ(w->get_interlaceOffset(), 1);
  w->set_interlaceOffset(-1);
  EXPECT_EQ(w->get_interlaceOffset(), 0);
  rt::setProperty(self, "interlaceOffset", Value(2));
  EXPECT_EQ(rt::getProperty(self, "interlaceOffset"), Value(1));
  rt::setProperty(self, "interlaceOffset", Value(-1));
  EXPECT_EQ(rt::getProperty(self, "interlaceOffset"), Value(0));
  // The nulls stand for the mode and the direction and take the defaults. The last argument, 7,
  // shows that the constructor limits the offset to 1 as well.
  const Value args[] = {Value(), Value(10), Value(0.5), Value(3), Value(5), Value(), Value(7)};
  Value made = rt::createInstance(rt::resolveClass("gx.addons.effects.GxWaveEffect"), args);
  ASSERT_TRUE(made.as<GxWaveEffect>());
  EXPECT_EQ(made.as<GxWaveEffect>()->get_interlaceOffset(), 1);
  EXPECT_EQ(made.as<GxWaveEffect>()->mode, GxWaveMode::ALL);
  made.as<GxWaveEffect>()->destroy();
  w->destroy();
}

TEST_F(Effects, TheWorkingBitmapNeverShrinksAndUndefinedWavesStayUnshifted) {
  auto w = rt::New<GxWaveEffect>();
  w->apply(rows(20, 30));
  auto out = w->apply(rows(8, 10));
  // The second input would need only 8 + 2 * 10 = 28 by 10, but the bitmap made for the first one,
  // 40 x 30, is kept.
  EXPECT_EQ(out->get_width(), 40);
  EXPECT_EQ(out->get_height(), 30);
  EXPECT_EQ(firstX(out, 0), 10);
  w->destroy();

  // Both waves divide by zero: the first in the phase, y / 0, the second in the amplitude, whose
  // range is 0.0 of the height. The rows have to land at the plain margin of 10 instead.
  auto flat = rt::New<GxWaveEffect>(GxWaveMode::ALL, 10, 0.5, 3, 0);
  auto startAtZero = rt::New<GxWaveEffect>(GxWaveMode::START, 10, 0.0);
  for (auto wave : {flat, startAtZero}) {
    out = wave->apply(rows());
    for (int32_t y = 0; y < 30; ++y) EXPECT_EQ(firstX(out, y), 10) << "row " << y;
    wave->destroy();
  }
  // Destroyed (an effect shared by two sprites): the input comes back as it is.
  auto input = rows();
  // After destroy, apply hands back the very same bitmap and does not dispose of it, and the
  // offset is null. Code that reads the offset must allow for that.
  EXPECT_EQ(flat->apply(input), input);
  EXPECT_FALSE(input->disposed());
  EXPECT_FALSE(flat->offset);
  flat->update(1);
}

TEST_F(Effects, UpdatesAdvanceTheTimeAndTheEnumerationsAreReachedByName) {
  auto w = rt::New<GxWaveEffect>();
  w->update(0.5);
  // The default speed is 3, so half a second adds 0.5 * 3 = 1.5 to a time that starts at 0.
  EXPECT_DOUBLE_EQ(time(*w), 1.5);
  w->destroy();
  const rt::EnumInfo* mode = rt::resolveEnum("gx.addons.effects.GxWaveMode");
  const rt::EnumInfo* direction = rt::resolveEnum("gx.addons.effects.GxWaveDirection");
  ASSERT_TRUE(mode);
  ASSERT_TRUE(direction);
  EXPECT_EQ(rt::fromValue<GxWaveMode>(mode->create("END")), GxWaveMode::END);
  EXPECT_EQ(rt::fromValue<GxWaveDirection>(direction->create("VERTICAL")), GxWaveDirection::VERTICAL);
}

// An effect whose active flag is a property that answers a stored value.
class Toggle : public rt::Object, public gx::IGxEffect {
  GX_CLASS(Toggle, rt::Object)
 public:
  // Left unset this is null, which the sprite test uses as one of its inactive cases.
  Value activeValue;
  int updates = 0, applies = 0, destroys = 0;
  void update(double) override { ++updates; }
  rt::Ref<BitmapData> apply(rt::Ref<BitmapData> b) override {
    ++applies;
    return b;
  }
  void destroy() override { ++destroys; }
  // The answer is a Value rather than a bool, so a test can give the sprite 0, null or a string to
  // judge.
  Value get_active() const { return activeValue; }
};

}  // namespace

GX_DEFINE_CLASS(Toggle, "test.EffectToggle") {
  // The getter is registered under the name active, so a reader that looks the property up by name
  // gets the stored value.
  c.implements<gx::IGxEffect>().property("active", &Toggle::get_active);
}

namespace {

TEST_F(Effects, TheEffectSpriteCopiesChainsAndShiftsTheTarget) {
  auto target = rt::New<gx::GxSprite>();
  target->makeGraphic(20, 30, gx::GxColor::WHITE, true);
  auto sprite = rt::New<GxEffectSprite>(target);
  // With the effects off, draw still copies the target's picture, at its own size and with no
  // shift.
  sprite->effectsEnabled = false;
  sprite->draw();
  ASSERT_TRUE(sprite->get_pixels());
  EXPECT_EQ(sprite->get_pixels()->get_width(), 20);
  // The copy must be a bitmap of its own, because an effect such as the wave disposes of the one
  // it receives.
  EXPECT_NE(sprite->get_pixels(), target->framePixels);
  auto screen = sprite->getScreenPosition();
  EXPECT_EQ(screen->x, 0);
  EXPECT_EQ(screen->y, 0);

  sprite->effectsEnabled = true;
  // The effects run one after the other on the result of the previous one: 20 + 2 * 10 = 40, then
  // 40 + 2 * 5 = 50. Their offsets add up to -10 - 5 = -15.
  sprite->effects = listOf({Value(rt::New<GxWaveEffect>(GxWaveMode::ALL, 10)),
                            Value(rt::New<GxWaveEffect>(GxWaveMode::ALL, 5))});
  sprite->draw();
  EXPECT_EQ(sprite->get_pixels()->get_width(), 50);
  screen = sprite->getScreenPosition();
  EXPECT_EQ(screen->x, -15);
  EXPECT_EQ(screen->y, 0);
  // The drawing finds a different size and takes a fresh copy each time; the
  // cache keeps one entry for the sprite.
  const size_t afterFirst = gx::GxG::bitmap->size();
  // A copy that stayed in the cache on each draw would raise the size by 100 here.
  for (int i = 0; i < 100; ++i) sprite->draw();
  EXPECT_EQ(gx::GxG::bitmap->size(), afterFirst);

  // Effects whose active reads 0 or null take no part.
  auto zero = rt::New<Toggle>();
  zero->activeValue = Value(0);
  auto none = rt::New<Toggle>();
  auto on = rt::New<Toggle>();
  // A string that is not empty counts as active, so the flag does not have to be a real boolean.
  on->activeValue = Value("yes");
  sprite->effects = listOf({Value(zero), Value(none), Value(on)});
  sprite->draw();
  sprite->update(0.1);
  EXPECT_EQ(zero->applies + zero->updates + none->applies + none->updates, 0);
  EXPECT_EQ(on->applies, 1);
  EXPECT_EQ(on->updates, 1);
  // The waves are no longer in the list and Toggle returns its input, so the copy is back at the
  // target's width.
  EXPECT_EQ(sprite->get_pixels()->get_width(), 20);

  // destroy destroys the effects and gives the offset point back once.
  auto offset = rt::getProperty(Value(sprite), "_effectOffset");
  // The point is fetched while the sprite is alive, to show that there is one for destroy to give
  // back.
  ASSERT_TRUE(offset.as<gx::GxPoint>());
  sprite->destroy();
  // The two inactive effects are destroyed too: the sprite owns what is in its list whether or not
  // it takes part.
  EXPECT_EQ(zero->destroys + none->destroys + on->destroys, 3);
  EXPECT_FALSE(sprite->effects);
  EXPECT_TRUE(rt::getProperty(Value(sprite), "_effectOffset").isNull());
  // The list and the point are already null by now, and a second destroy has to cope with that.
  sprite->destroy();
  target->destroy();
}

TEST_F(Effects, TheTargetAnimatesOnlyWithFramesAndMayBeGone) {
  auto strip = rt::New<gx::GxSprite>();
  strip->makeGraphic(40, 10, gx::GxColor::WHITE, true);
  auto animated = rt::New<gx::GxSprite>();
  // The 40 x 10 strip is cut into four frames of 10 x 10, enough for the animation to move on.
  animated->loadGraphic(Value(strip->graphic), true, 10, 10);
  animated->animation->add("run", listOf({Value(0), Value(1), Value(2), Value(3)}), 10);
  animated->animation->play(std::string("run"));
  auto single = rt::New<gx::GxSprite>();
  single->makeGraphic(10, 10, gx::GxColor::WHITE, true);
  single->animation->add("still", listOf({Value(0)}), 10);
  single->animation->play(std::string("still"));

  auto a = rt::New<GxEffectSprite>(animated);
  auto s = rt::New<GxEffectSprite>(single);
  a->update(0.25);
  s->update(0.25);
  // The target moves on through the effect sprite's update alone: 0.25 s at 10 frames a second is
  // 2.5 frames, so it shows frame 2.
  EXPECT_EQ(animated->animation->frameIndex, 2);
  EXPECT_EQ(single->animation->get_curAnim()->curFrame, 0);
  // A one-frame animation stays at frame 0 even when it is updated, so the untouched timer is what
  // proves that the update was left out.
  EXPECT_EQ(rt::getProperty(Value(single->animation->get_curAnim()), "_frameTimer").asNumber(), 0);

  // A destroyed target: the last pixels stay, updates leave it alone.
  a->draw();
  // The reference is kept to compare identity: the later draw must leave this same bitmap in
  // place, not replace it with an equal one.
  auto last = a->get_pixels();
  animated->destroy();
  a->update(0.25);
  a->draw();
  EXPECT_EQ(a->get_pixels(), last);
  // No target at all.
  auto orphan = rt::New<GxEffectSprite>();
  orphan->update(0.1);
  orphan->draw();
  for (auto sp : {a, s, orphan}) sp->destroy();
  single->destroy();
  strip->destroy();
}

}  // namespace

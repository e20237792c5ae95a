// Trails behind a sprite and the trail area, over a running game object
// (graphics cache, cameras, point pool); the trail is updated and the area
// drawn directly, one call per update or draw.
#include <vector>

#include "TransitionFixture.h"
#include "engine/addons/effects/GxTrail.h"
#include "engine/addons/effects/GxTrailArea.h"
#include "engine/render/GxAnimationController.h"
#include "runtime/Reflect.h"
#include "tests/engine/addons/access/GxTrailAccess.h"
#include "tests/engine/addons/access/GxTrailAreaAccess.h"
#include "tests/engine/math/access/GxPointAccess.h"

using gxtest::PointAccess;

namespace {

using gx::GxG;
using gx::GxPoint;
using gx::GxSprite;
using gx::GxTrail;
using gx::GxTrailArea;
using gxtest::TrailAccess;
using gxtest::TrailAreaAccess;
using rt::Ref;
using rt::Value;

// Keeps the trails made by a test so that they are destroyed even when an assertion ends the test
// early. The trail tests mostly use a delay of 1, so that each update makes one recording.
class Trail : public gxtest::TransitionTest {
 protected:
  void SetUp() override {
    gxtest::TransitionTest::SetUp();
    start(320, 180);
  }
  void TearDown() override {
    // Destroying a trail returns its points to the pool, so this runs before the base fixture's
    // teardown. A trail the test has already destroyed takes the second call without effect.
    for (auto& t : trails) t->destroy();
    trails.clear();
    gxtest::TransitionTest::TearDown();
  }
  // A target with four 4 x 4 frames and a looping animation over them.
  Ref<GxSprite> target(double x = 0, double y = 0) {
    auto s = rt::New<GxSprite>(x, y);
    // 16 x 4 pixels cut into 4 x 4 frames give the four frames.
    s->loadGraphic(Value(rt::New<platform::BitmapData>(16, 4, true, int32_t(0xFF3366CCu))), true, 4, 4);
    auto frames = rt::New<rt::Array>();
    for (int i = 0; i < 4; ++i) frames->items.push_back(Value(i));
    // At 10 frames per second each frame lasts 0.1 s, which a test below steps over.
    s->animation->add("run", frames, 10, true);
    return s;
  }
  Ref<GxTrail> trail(Ref<GxSprite> t, int32_t length, int32_t delay, double alpha = 0.4, double step = 0.05) {
    auto trail = rt::New<GxTrail>(std::move(t), Value(), length, delay, alpha, step);
    trails.push_back(trail);
    return trail;
  }
  // Index 0 is the copy for the newest recording; higher indices are older.
  static GxSprite& copy(const Ref<GxTrail>& t, int32_t i) { return *t->group->memberAt(i); }
  // Whether a copy shows is read from its exists flag; alive and alpha are separate, so a killed
  // copy can still count as shown.
  static std::vector<bool> shown(const Ref<GxTrail>& t) {
    std::vector<bool> out;
    for (int32_t i = 0; i < t->group->length; ++i) out.push_back(copy(t, i).exists);
    return out;
  }
  std::vector<Ref<GxTrail>> trails;
};

TEST_F(Trail, AlphasDropByRepeatedSubtractionAndCopiesAppearOneRecordingApart) {
  auto t = trail(target(), 4, 24, 0.3, 0.069);
  ASSERT_EQ(t->group->length, 4);
  // Compared exactly: each value is the one before minus 0.069, rounded at every step. Computing
  // 0.3 - i * 0.069 directly may differ in the last digits.
  const double alphas[] = {0.3, 0.23099999999999998, 0.16199999999999998, 0.09299999999999997};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(copy(t, i).alpha, alphas[i]) << i;
    EXPECT_TRUE(copy(t, i).alive) << i;
    EXPECT_FALSE(copy(t, i).get_solid()) << i;
  }
  // The alpha left for a next copy: 0.3 - 4 * 0.069.
  EXPECT_NEAR(TrailAccess::_transp(*t), 0.024, 1e-12);
  EXPECT_EQ(shown(t), std::vector<bool>(4, false));
  // The update in which each copy is first shown.
  std::vector<int> first(4, 0);
  // 100 updates at delay 24 make four recordings, at 24, 48, 72 and 96, and leave the counter at
  // 4, as checked below.
  for (int u = 1; u <= 100; ++u) {
    t->update(1.0 / 120);
    for (int i = 0; i < 4; ++i)
      if (!first[i] && copy(t, i).exists) first[i] = u;
  }
  EXPECT_EQ(first, (std::vector<int>{24, 48, 72, 96}));
  EXPECT_EQ(TrailAccess::_recentPositions(*t)->size(), 4u);
  EXPECT_EQ(TrailAccess::_counter(*t), 4);

  // More copies continue the sequence; the one at -0.045 is killed.
  t->increaseLength(2);
  ASSERT_EQ(t->group->length, 6);
  EXPECT_NEAR(copy(t, 4).alpha, 0.024, 1e-12);
  EXPECT_TRUE(copy(t, 4).alive);
  EXPECT_EQ(copy(t, 5).alpha, 0);
  EXPECT_FALSE(copy(t, 5).alive);
  // The counter stood at 4, so recordings fall on updates 20, 44 and 68. Four records and three
  // more would be seven, but the new length caps the lists at six.
  for (int u = 0; u < 24 * 3; ++u) t->update(1.0 / 120);
  EXPECT_EQ(TrailAccess::_recentPositions(*t)->size(), 6u);
  EXPECT_EQ(TrailAccess::_recentAngles(*t)->size(), 6u);
  // A killed copy is still shown by the recordings, fully transparent.
  EXPECT_TRUE(copy(t, 5).exists);
  EXPECT_FALSE(copy(t, 5).alive);
}

TEST_F(Trail, DefaultsKillCopyNineAndKeepCopyEight) {
  auto s = target();
  const Value args[] = {Value(s)};
  Value made = rt::createInstance(rt::resolveClass("gx.addons.effects.GxTrail"), args);
  Ref<GxTrail> t(made.as<GxTrail>());
  ASSERT_TRUE(t);
  trails.push_back(t);
  ASSERT_EQ(t->group->length, 10);
  EXPECT_EQ(t->delay, 3);
  EXPECT_EQ(copy(t, 0).alpha, 0.4);
  EXPECT_GT(copy(t, 8).alpha, 0);
  // Eight subtractions of 0.05 from 0.4 leave a tiny positive rest in doubles instead of 0. That
  // rest keeps copy 8 alive, while copy 9 falls below zero and is killed.
  EXPECT_LT(copy(t, 8).alpha, 1e-15);
  EXPECT_TRUE(copy(t, 8).alive);
  EXPECT_EQ(copy(t, 9).alpha, 0);
  EXPECT_FALSE(copy(t, 9).alive);
  EXPECT_FALSE(copy(t, 9).exists);
  // Delay 3: the first recording is in the third update.
  t->update(0.01);
  t->update(0.01);
  EXPECT_FALSE(copy(t, 0).exists);
  t->update(0.01);
  EXPECT_TRUE(copy(t, 0).exists);
}

TEST_F(Trail, CopiesShowTheRecordsNewestFirstWhereTheTargetsImageWas) {
  auto s = target(100, 50);
  s->offset->set(10, 5);
  s->origin->set(1, 3);
  auto t = trail(s, 3, 1);
  s->origin->set(7, 7);  // the origin given to the copies is the one at construction
  s->set_angle(30);
  s->scale->set(2, 0.5);
  s->set_flipX(true);
  s->animation->set_frameIndex(2);
  t->update(0.01);
  GxSprite& c0 = copy(t, 0);
  // The target's position less its offset: 100 - 10 and 50 - 5. The copy's own offset therefore
  // stays 0, or the shift would count twice.
  EXPECT_EQ(c0.x, 90);
  EXPECT_EQ(c0.y, 45);
  EXPECT_EQ(c0.angle, 30);
  EXPECT_EQ(c0.scale->x, 2);
  EXPECT_EQ(c0.scale->y, 0.5);
  EXPECT_EQ(c0.origin->x, 1);
  EXPECT_EQ(c0.origin->y, 3);
  EXPECT_TRUE(c0.flipX);
  EXPECT_EQ(c0.animation->frameIndex, 2);
  EXPECT_EQ(c0.offset->x, 0);
  EXPECT_EQ(shown(t), (std::vector<bool>{true, false, false}));

  s->set_x(200);
  s->set_angle(0);
  s->set_flipX(false);
  // The second recording takes copy 0 and pushes the first one to copy 1, with its angle, flip and
  // place unchanged.
  t->update(0.01);
  EXPECT_EQ(copy(t, 0).x, 190);
  EXPECT_FALSE(copy(t, 0).flipX);
  EXPECT_EQ(copy(t, 1).x, 90);
  EXPECT_EQ(copy(t, 1).angle, 30);
  EXPECT_TRUE(copy(t, 1).flipX);

  // Angles off: no longer recorded or applied; scales go on.
  t->changeValuesEnabled(false);
  EXPECT_FALSE(t->rotationsEnabled);
  EXPECT_TRUE(t->scalesEnabled);
  s->set_angle(45);
  s->scale->set(3, 3);
  t->update(0.01);
  // The target is now at 45, yet copy 0 keeps the 0 it was last given, because angles are no
  // longer applied.
  EXPECT_EQ(copy(t, 0).angle, 0);
  EXPECT_EQ(copy(t, 0).scale->x, 3);
  // The list stops at the two angles recorded before the switch, although a third recording was
  // made.
  EXPECT_EQ(TrailAccess::_recentAngles(*t)->size(), 2u);
}

TEST_F(Trail, AFullTrailReusesItsOldestPoints) {
  auto t = trail(target(), 3, 1);
  // Three recordings fill a trail of length 3, so the next one has to push out the oldest.
  for (int i = 0; i < 3; ++i) t->update(0.01);
  const GxPoint* oldestPosition = TrailAccess::_recentPositions(*t)->back().get();
  const GxPoint* oldestScale = TrailAccess::_recentScales(*t)->back().get();
  // An unchanged pool length after the fourth recording shows that the old points were moved to
  // the front directly, not put back and taken again.
  const int32_t pooled = GxPoint::_pool->get_length();
  t->update(0.01);
  EXPECT_EQ(TrailAccess::_recentPositions(*t)->front().get(), oldestPosition);
  EXPECT_EQ(TrailAccess::_recentScales(*t)->front().get(), oldestScale);
  EXPECT_EQ(TrailAccess::_recentPositions(*t)->size(), 3u);
  EXPECT_EQ(GxPoint::_pool->get_length(), pooled);
}

TEST_F(Trail, CopiesShareTheTargetsOwnAnimationObjects) {
  auto s = target();
  s->animation->play(std::string("run"));
  Ref<gx::GxAnimation> run = s->animation->get_curAnim();
  auto t = trail(s, 2, 1);
  t->update(0.01);
  // The very same object, not an equal copy, which is why updating a shown copy moves the target's
  // animation too.
  EXPECT_EQ(copy(t, 0).animation->get_curAnim(), run);
  // A shown copy's update advances the target's animation as well.
  const int32_t before = run->curFrame;
  // The small excess over 0.1 s makes sure that the frame's full time has passed in spite of
  // rounding.
  t->update(0.1 + 1e-9);
  EXPECT_NE(run->curFrame, before);
  EXPECT_EQ(s->animation->frameIndex, run->curIndex);
  // No animation recorded: the copy's current one is stopped and dropped.
  s->animation->play(std::nullopt);
  EXPECT_FALSE(s->animation->get_curAnim());
  t->update(0.01);
  EXPECT_FALSE(copy(t, 0).animation->get_curAnim());
  // Copy 1 now shows the recording before the stop, so it still holds the animation.
  EXPECT_EQ(copy(t, 1).animation->get_curAnim(), run);
}

TEST_F(Trail, AfterResetTrailOnlyCopyZeroShowsAtTheNextRecording) {
  auto t = trail(target(), 4, 2);
  // Six updates at delay 2 make three recordings, so the fourth copy is still hidden.
  for (int i = 0; i < 6; ++i) t->update(0.01);
  EXPECT_EQ(shown(t), (std::vector<bool>{true, true, true, false}));
  t->update(0.01);  // the counter is at 1 when the trail is reset, and keeps it
  t->resetTrail();
  EXPECT_EQ(shown(t), std::vector<bool>(4, false));
  EXPECT_TRUE(TrailAccess::_recentPositions(*t)->empty());
  EXPECT_TRUE(TrailAccess::_recentAnimations(*t)->empty());
  // One update is enough for a recording, since the counter kept its 1 through the reset; from 0
  // it would take two.
  t->update(0.01);
  EXPECT_EQ(shown(t), (std::vector<bool>{true, false, false, false}));
  t->update(0.01);
  t->update(0.01);
  EXPECT_EQ(shown(t), (std::vector<bool>{true, true, false, false}));
}

TEST_F(Trail, LengthZeroRecordsNothing) {
  auto t = trail(target(), 0, 1);
  EXPECT_EQ(t->group->length, 0);
  for (int i = 0; i < 5; ++i) t->update(0.01);
  // With no copies there is no recording to set the counter back, so it runs on past the delay of
  // 1.
  EXPECT_EQ(TrailAccess::_counter(*t), 5);
  EXPECT_TRUE(TrailAccess::_recentPositions(*t)->empty());
}

TEST_F(Trail, AGivenGraphicStopsFrameRecordingUntilItIsCleared) {
  auto s = target();
  auto t = rt::New<GxTrail>(s, Value(rt::New<platform::BitmapData>(8, 8, true, -1)), 2, 1, 0.4, 0.05);
  trails.push_back(t);
  EXPECT_EQ(copy(t, 0).frameWidth, 8);
  // With a graphic of their own the copies do not follow the target's frames, so none are
  // recorded, though positions still are and the copy appears.
  t->update(0.01);
  EXPECT_TRUE(TrailAccess::_recentFrames(*t)->empty());
  EXPECT_TRUE(copy(t, 0).exists);
  t->changeGraphic(Value());
  EXPECT_EQ(copy(t, 0).frameWidth, 8);  // loading null loads nothing
  // Clearing the graphic turns frame recording on again, and this update stores the first frame.
  t->update(0.01);
  EXPECT_EQ(TrailAccess::_recentFrames(*t)->size(), 1u);
}

TEST_F(Trail, ADestroyedTargetStopsTheRecordingAndADestroyedTrailIgnoresUpdates) {
  auto s = target(10, 20);
  auto t = trail(s, 3, 1);
  t->update(0.01);
  s->destroy();
  // Four updates at delay 1 would make four recordings; the list stays at one and copy 0 stays
  // where the target last was.
  for (int i = 0; i < 4; ++i) t->update(0.01);
  EXPECT_EQ(TrailAccess::_recentPositions(*t)->size(), 1u);
  EXPECT_EQ(copy(t, 0).x, 10);
  EXPECT_EQ(shown(t), (std::vector<bool>{true, false, false}));

  // The recorded points go back to the pool; the origin is dropped.
  Ref<GxPoint> position = TrailAccess::_recentPositions(*t)->front();
  Ref<GxPoint> scale = TrailAccess::_recentScales(*t)->front();
  Ref<GxPoint> origin = TrailAccess::_spriteOrigin(*t);
  t->destroy();
  EXPECT_TRUE(PointAccess::_inPool(*position));
  EXPECT_TRUE(PointAccess::_inPool(*scale));
  EXPECT_FALSE(PointAccess::_inPool(*origin));
  EXPECT_FALSE(t->group);
  EXPECT_FALSE(TrailAccess::_recentPositions(*t));
  EXPECT_FALSE(t->target);
  // Update, reset and a second destroy all run on a trail whose group and lists are gone, and must
  // leave it as it is.
  t->update(0.01);
  t->resetTrail();
  t->destroy();
  EXPECT_TRUE(rt::getProperty(Value(t), "_recentPositions").isNull());
}

TEST_F(Trail, InTheRealLoopATrailRecordsEveryDelayUpdatesAndGoesWithItsState) {
  auto state = rt::New<gxtest::TState>("A");
  GxG::switchState(state);
  step();
  ASSERT_EQ(current(), Ref<gx::GxState>(state));
  auto s = target(40, 40);
  s->velocity->set(120, 0);  // one pixel per update
  // Not put in the fixture's list: the trail belongs to the state, whose destruction is what this
  // test checks.
  auto t = rt::New<GxTrail>(s, Value(), 4, 24, 0.3, 0.069);
  // The order of the two adds matters: with the trail first, each recording would miss the
  // target's latest move, and copy 0 would be at 63.
  state->add(s);
  state->add(t);
  step(24);
  ASSERT_TRUE(copy(t, 0).exists);
  EXPECT_FALSE(copy(t, 1).exists);
  EXPECT_NEAR(copy(t, 0).x, 64, 1e-9);  // the target is updated first: 24 moves
  step(24);
  EXPECT_TRUE(copy(t, 1).exists);
  // The switch destroys the state with the target and the trail.
  GxG::switchState(rt::New<gxtest::TState>("B"));
  // The reference held here keeps the trail object itself, so that its emptied state can be
  // checked after the switch.
  step(3);
  EXPECT_NE(current(), Ref<gx::GxState>(state));
  EXPECT_FALSE(t->group);
  t->update(0.01);
}

// ---- The trail area ------------------------------------------------------------------

class TrailArea : public Trail {
 protected:
  // Takes area coordinates, not world ones. The cast to unsigned before the shift keeps the sign
  // bit of an opaque pixel from being carried down.
  static int alphaAt(const Ref<GxTrailArea>& a, int x, int y) {
    return int(uint32_t(TrailAreaAccess::_areaPixels(*a)->getPixel32(x, y)) >> 24);
  }
  Ref<GxSprite> block(double x, double y, int32_t color = int32_t(0xFFFF0000u)) {
    auto s = rt::New<GxSprite>(x, y);
    s->makeGraphic(4, 4, gx::GxColor(color), true);
    return s;
  }
};

TEST_F(TrailArea, ASizeOfZeroIsTheGamesAndAnUnchangedSizeKeepsTheBitmap) {
  auto a = rt::New<GxTrailArea>();
  EXPECT_EQ(a->get_width(), 320);
  EXPECT_EQ(a->get_height(), 180);
  ASSERT_TRUE(TrailAreaAccess::_areaPixels(*a));
  EXPECT_EQ(TrailAreaAccess::_areaPixels(*a)->get_width(), 320);
  EXPECT_EQ(TrailAreaAccess::_areaPixels(*a)->get_height(), 180);
  EXPECT_EQ(a->get_pixels(), TrailAreaAccess::_areaPixels(*a));
  EXPECT_EQ(a->alphaMultiplier, 0.8);
  EXPECT_EQ(a->delay, 2);
  const platform::BitmapData* shownBitmap = TrailAreaAccess::_areaPixels(*a).get();
  // Zero again means the game's 320 x 180, which the area already has, so no new bitmap is made.
  a->setSize(0, 0);
  EXPECT_EQ(TrailAreaAccess::_areaPixels(*a).get(), shownBitmap);
  a->set_width(100.7);
  EXPECT_EQ(a->get_width(), 100.7);
  // The area keeps the width of 100.7 as given, while its bitmap takes the whole pixels only.
  EXPECT_EQ(TrailAreaAccess::_areaPixels(*a)->get_width(), 100);
  EXPECT_EQ(TrailAreaAccess::_areaPixels(*a)->get_height(), 180);
  // Not disposed: the sprite shows it until the next repaint.
  EXPECT_FALSE(shownBitmap->disposed());
  EXPECT_EQ(a->get_pixels().get(), shownBitmap);
  a->destroy();
  // A second destroy has to be harmless.
  a->destroy();
}

TEST_F(TrailArea, APaintedPixelFadesToPoint8ThenPoint64) {
  auto a = rt::New<GxTrailArea>(10, 10, 32, 32);
  // World position 14, 12 in an area at 10, 10 puts the block on area pixels 4, 2 to 7, 5; the
  // checks below look at both corners and just outside them.
  auto m = block(14, 12);
  EXPECT_EQ(a->add(m), m);
  a->draw();  // draw 1 of 2: no repaint
  EXPECT_EQ(alphaAt(a, 4, 2), 0);
  a->draw();
  EXPECT_EQ(uint32_t(TrailAreaAccess::_areaPixels(*a)->getPixel32(4, 2)), 0xFFFF0000u);
  EXPECT_EQ(uint32_t(TrailAreaAccess::_areaPixels(*a)->getPixel32(7, 5)), 0xFFFF0000u);
  EXPECT_EQ(alphaAt(a, 8, 2), 0);
  EXPECT_EQ(alphaAt(a, 3, 2), 0);
  // A member that does not exist is not painted, and stays in the group.
  m->set_exists(false);
  // A repaint comes with every second draw and first multiplies the old pixels by 0.8. Since the
  // member is no longer painted over them, 255 becomes 204 and after the next pair 163.2, stored
  // as 163.
  a->draw();
  a->draw();
  EXPECT_EQ(alphaAt(a, 4, 2), 204);  // 0.8
  EXPECT_EQ(a->group->length, 1);
  a->draw();
  a->draw();
  EXPECT_EQ(alphaAt(a, 4, 2), 163);  // 0.64 of 255, truncated
  EXPECT_EQ(a->get_pixels(), TrailAreaAccess::_areaPixels(*a));
  // Clears the bitmap at once, without waiting for a draw.
  a->resetTrail();
  EXPECT_EQ(alphaAt(a, 4, 2), 0);
  a->destroy();
}

TEST_F(TrailArea, MembersArePaintedScaledOrByPlainCopies) {
  struct Case {
    bool simple;
    int firstX, lastX;  // painted columns of row 2
  };
  // A 4 x 4 block at x 4 in the area with its origin at its centre: scaled
  // by 2 it covers 2..9; a plain copy ignores the scale.
  for (const Case& c : {Case{false, 2, 9}, Case{true, 4, 7}}) {
    // An alpha multiplier of 1 and a delay of 1 make the single draw below repaint without fading.
    auto a = rt::New<GxTrailArea>(0, 0, 16, 16, 1.0, 1, c.simple);
    auto m = block(4, 0);
    m->scale->set(2, 1);
    a->add(m);
    a->draw();
    // All 16 columns are checked, so paint outside the expected span fails as well as a gap within
    // it.
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(alphaAt(a, x, 2) != 0, x >= c.firstX && x <= c.lastX) << "simple " << c.simple << " x " << x;
    a->destroy();
  }
}

}  // namespace

// The sprite group: what it pushes to its members and when, adding and
// removing, position, size, cameras and writes by name.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GxG.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/core/access/GxBasicAccess.h"
#include "tests/engine/render/access/GxTypedSpriteGroupAccess.h"

namespace gxtest {
namespace {

using gx::GxSprite;
using gx::GxTypedSpriteGroup;

// Puts real sprites into a group, changes something on the group and reads the effect back from
// the members. Single pushes are rows of a table: a row prepares a group of two, acts on the group
// alone and checks the members, all run by one shared test body. The remaining tests follow longer
// sequences, where the order of steps matters because each position, alpha or camera builds on
// what the step before left in the members.
class SpriteGroup : public RenderTest {
 protected:
  // The solid graphic gives the sprite a real size, which the width, height and hitbox test needs.
  // Most other tests only use the position.
  rt::Ref<GxSprite> sprite(double x = 0, double y = 0, int32_t w = 10, int32_t h = 10) {
    auto s = rt::New<GxSprite>(x, y);
    s->makeGraphic(w, h, int32_t(0xFFFFFFFFu));
    return s;
  }
};

// A row of the push table. The act step is handed the group and not the members, so whatever the
// check finds on them came through the group.
struct PushCase {
  const char* name;
  std::function<void(GxTypedSpriteGroup&, GxSprite& a, GxSprite& b)> arrange;  // a and b are members
  std::function<void(GxTypedSpriteGroup&)> act;
  std::function<void(GxSprite& a, GxSprite& b)> check;
};

class Push : public SpriteGroup, public ::testing::WithParamInterface<PushCase> {};

// Every row gets a fresh group at 0,0, so adding the sprites leaves them at 10,20 and 30,40, and
// the expected numbers in the rows start from there.
TEST_P(Push, ReachesMembersAsTheRuleSays) {
  const PushCase& c = GetParam();
  auto g = rt::New<GxTypedSpriteGroup>();
  auto a = sprite(10, 20), b = sprite(30, 40);
  g->add(a);
  g->add(b);
  // Rows without preparation pass nullptr, and calling an empty std::function would throw.
  if (c.arrange) c.arrange(*g, *a, *b);
  c.act(*g);
  c.check(*a, *b);
}

using G = GxTypedSpriteGroup;
using S = GxSprite;

// The last lambda turns the row name into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, Push,
    ::testing::Values(
        PushCase{"XAddsTheDifference", nullptr, [](G& g) { g.set_x(5); },
                 [](S& a, S& b) {
                   // The group went from 0 to 5, and that difference is added: 10 + 5 and 30 + 5.
                   // The distance between the members is kept.
                   EXPECT_EQ(a.x, 15);
                   EXPECT_EQ(b.x, 35);
                 }},
        PushCase{"YAddsTheDifference", nullptr, [](G& g) { g.set_y(-5); },
                 [](S& a, S& b) {
                   // A negative difference works alike: 20 - 5 and 40 - 5.
                   EXPECT_EQ(a.y, 15);
                   EXPECT_EQ(b.y, 35);
                 }},
        PushCase{"XMovesMembersThatDoNotExist", [](G&, S& a, S&) { a.set_exists(false); }, [](G& g) { g.set_x(1); },
                 [](S& a, S&) { EXPECT_EQ(a.x, 11); }},
        PushCase{"AngleAddsTheDifference", [](G&, S& a, S&) { a.set_angle(10); }, [](G& g) { g.set_angle(30); },
                 [](S& a, S& b) {
                   // The group turned from 0 to 30, so a keeps its own lead of 10 and ends at 40,
                   // while b had none.
                   EXPECT_EQ(a.angle, 40);
                   EXPECT_EQ(b.angle, 30);
                 }},
        PushCase{"AlphaScalesByTheFactor", [](G& g, S&, S&) { g.set_alpha(0.5); }, [](G& g) { g.set_alpha(1); },
                 [](S& a, S&) { EXPECT_DOUBLE_EQ(a.alpha, 1); }},
        PushCase{"AlphaFromZeroGoesDirect",
                 [](G& g, S& a, S&) {
                   // Going from 0 to 0.8 has no usable factor, since that would divide by zero.
                   // The new alpha is written as it is, and the 0.3 that a was given in between is
                   // lost.
                   g.set_alpha(0);
                   a.set_alpha(0.3);
                 },
                 [](G& g) { g.set_alpha(0.8); },
                 [](S& a, S& b) {
                   EXPECT_DOUBLE_EQ(a.alpha, 0.8);
                   EXPECT_DOUBLE_EQ(b.alpha, 0.8);
                 }},
        PushCase{"DirectAlpha",
                 [](G& g, S& a, S&) {
                   // Without this flag the step from 1 to 0.6 would scale a from 0.2 to 0.12. With
                   // it the members take the group's value.
                   g.directAlpha = true;
                   a.set_alpha(0.2);
                 },
                 [](G& g) { g.set_alpha(0.6); },
                 [](S& a, S&) { EXPECT_DOUBLE_EQ(a.alpha, 0.6); }},
        PushCase{"AlphaZeroMemberGetsOneOverFactor",
                 [](G& g, S& a, S&) {
                   // The group's alpha has to be set first: it brings both members to 0.5, and
                   // only then is a alone put to 0. The other way round a would not be at 0 when
                   // the act step starts.
                   g.set_alpha(0.5);
                   a.set_alpha(0);
                 },
                 [](G& g) { g.set_alpha(1); },
                 [](S& a, S& b) {
                   // The factor is 1 / 0.5 = 2. Multiplying could never lift a member from 0, so
                   // it gets 1 / 2 instead, while b goes the usual way, 0.5 * 2 = 1.
                   EXPECT_DOUBLE_EQ(a.alpha, 0.5);  // 1 / factor 2
                   EXPECT_DOUBLE_EQ(b.alpha, 1);
                 }},
        PushCase{"AlphaClampsFirst", nullptr, [](G& g) { g.set_alpha(3); },
                 [](S& a, S&) { EXPECT_DOUBLE_EQ(a.alpha, 1); }},
        PushCase{"VisibleOnANonExistingGroupTouchesNoMember", [](G& g, S&, S&) { g.set_exists(true), g.exists = false; },
                 [](G& g) { g.set_visible(false); },
                 [](S& a, S& b) {
                   // The preparation clears the group's exists by writing the field and not by its
                   // setter, so the members themselves still exist and only the state of the group
                   // holds the push back.
                   EXPECT_TRUE(a.visible);
                   EXPECT_TRUE(b.visible);
                 }},
        PushCase{"ColorOnlyWhenItDiffers", [](G&, S& a, S&) { a.set_color(0x00FF00); },
                 [](G& g) { g.set_color(0xFFFFFF); },  // the group's own colour already
                 [](S& a, S&) { EXPECT_EQ(int32_t(a.color), 0x00FF00); }},
        PushCase{"ColorPushed", nullptr, [](G& g) { g.set_color(0xFF0000); },
                 [](S& a, S& b) {
                   EXPECT_EQ(int32_t(a.color), 0xFF0000);
                   EXPECT_EQ(int32_t(b.color), 0xFF0000);
                 }},
        PushCase{"FlipXOnlyWhenItDiffers", [](G&, S& a, S&) { a.set_flipX(true); }, [](G& g) { g.set_flipX(false); },
                 [](S& a, S&) { EXPECT_TRUE(a.flipX); }},
        PushCase{"FlipYPushed", nullptr, [](G& g) { g.set_flipY(true); }, [](S& a, S&) { EXPECT_TRUE(a.flipY); }},
        PushCase{"FacingPushed", nullptr, [](G& g) { g.set_facing(gx::GxObject::LEFT); },
                 [](S& a, S&) { EXPECT_EQ(a.facing, gx::GxObject::LEFT); }},
        PushCase{"BlendOnlyWhenItDiffers", [](G&, S& a, S&) { a.set_blend(platform::BlendMode::ADD); },
                 [](G& g) { g.set_blend(std::nullopt); },
                 [](S& a, S&) { EXPECT_EQ(a.blend, platform::BlendMode::ADD); }},
        PushCase{"BlendPushed", nullptr, [](G& g) { g.set_blend(platform::BlendMode::MULTIPLY); },
                 [](S&, S& b) { EXPECT_EQ(b.blend, platform::BlendMode::MULTIPLY); }},
        PushCase{"ScaleReachesEveryMember", nullptr, [](G& g) { g.scale->set(2, 3); },
                 [](S& a, S& b) {
                   // Only the group's scale point was written to, no setter of the group was
                   // called. Changing the point in place is enough to reach the members.
                   EXPECT_EQ(a.scale->x, 2);
                   EXPECT_EQ(a.scale->y, 3);
                   EXPECT_EQ(b.scale->x, 2);
                   EXPECT_EQ(b.scale->y, 3);
                 }},
        PushCase{"ScrollFactorReachesEveryMember", nullptr, [](G& g) { g.scrollFactor->set_y(0.5); },
                 [](S& a, S&) {
                   // Only y was set on the group, so x stays at 1 on the member.
                   EXPECT_EQ(a.scrollFactor->x, 1);
                   EXPECT_EQ(a.scrollFactor->y, 0.5);
                 }},
        PushCase{"KillReachesMembers", nullptr, [](G& g) { g.kill(); },
                 [](S& a, S&) {
                   EXPECT_FALSE(a.alive);
                   EXPECT_FALSE(a.exists);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A member's coordinates are relative to the group before it is added and absolute while it is
// inside: 10 + 100 and 10 + 50 on the way in.
TEST_F(SpriteGroup, AddPlacesRelativeAndRemoveTakesOff) {
  auto g = rt::New<GxTypedSpriteGroup>(100, 50);
  auto s = sprite(10, 10);
  g->add(s);
  EXPECT_EQ(s->x, 110);
  EXPECT_EQ(s->y, 60);
  g->set_x(120);
  // Moving the group from 100 to 120 adds 20 to the 110 the sprite had.
  EXPECT_EQ(s->x, 130);
  // Both of the group's coordinates come off again.
  g->remove(s);
  // Removal takes off the group's position of now, not the one at the time of adding: 130 - 120
  // and 60 - 50.
  EXPECT_EQ(s->x, 10);
  EXPECT_EQ(s->y, 10);
  EXPECT_EQ(g->add(nullptr), nullptr);

  // The same sprite twice shifts twice; the inner group holds it once.
  auto t = sprite(0, 0);
  g->add(t);
  g->add(t);
  // The group stands at 120 by now, so two additions give 0 + 120 + 120.
  EXPECT_EQ(t->x, 240);
  EXPECT_EQ(g->get_length(), 1);
}

TEST_F(SpriteGroup, FullGroupRefusesAfterShifting) {
  // The third argument is the most members the group will hold.
  auto g = rt::New<GxTypedSpriteGroup>(5, 0, 2);
  g->add(sprite());
  g->add(sprite());
  auto third = sprite(1, 1);
  g->add(third);
  // The shift by the group's x, 1 + 5, comes before the inner group turns the sprite away, so a
  // caller gets it back moved although it is no member.
  EXPECT_EQ(third->x, 6);  // shifted all the same
  EXPECT_EQ(g->get_length(), 2);
  EXPECT_EQ(g->get_maxSize(), 2);
}

// Differs from set_x, which moves members that do not exist as well, as the push table shows.
TEST_F(SpriteGroup, SetPositionMovesOnlyExistingMembersAndResetGathersThem) {
  auto g = rt::New<GxTypedSpriteGroup>();
  auto a = sprite(10, 10), b = sprite(20, 20);
  g->add(a);
  g->add(b);
  b->set_exists(false);
  g->setPosition(5, 7);
  EXPECT_EQ(a->x, 15);
  EXPECT_EQ(a->y, 17);
  // Skipped because it does not exist, so its place relative to the group has changed from 20 to
  // 15.
  EXPECT_EQ(b->x, 20);
  EXPECT_EQ(g->x, 5);
  EXPECT_EQ(g->y, 7);
  EXPECT_FALSE(SpriteGroupAccess::_skipTransformChildren(*g));

  // Reset puts members at the given point and does not shift them: by difference a would land on
  // 10,10 again. It also reaches b, which does not exist.
  g->reset(0, 0);
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(a->y, 0);
  EXPECT_EQ(b->x, 0);
  EXPECT_EQ(b->y, 0);
}

TEST_F(SpriteGroup, SizeFromMemberBoundsAndHitbox) {
  auto g = rt::New<GxTypedSpriteGroup>();
  EXPECT_EQ(g->get_width(), 0);
  g->add(sprite(0, 5, 10, 10));
  g->add(sprite(30, 0, 20, 40));
  // The members span 0 to 10 and 30 to 50 across, so the gap between them counts. Downwards they
  // span 5 to 15 and 0 to 40.
  EXPECT_EQ(g->get_width(), 50);
  EXPECT_EQ(g->get_height(), 40);

  g->updateHitbox();
  for (int32_t i = 0; i < 2; ++i) {
    GxSprite* m = g->group->memberAt(i);
    // Half of the group's 50 by 40 with the sign turned, the same for both members whatever their
    // own size.
    EXPECT_EQ(m->offset->x, -25);
    EXPECT_EQ(m->offset->y, -20);
    EXPECT_EQ(m->origin->x, 0);
    EXPECT_EQ(m->origin->y, 0);
  }
}

TEST_F(SpriteGroup, MembersShareTheGroupsCameraList) {
  auto camA = rt::New<gx::GxCamera>(0, 0, 10, 10, 1.0);
  auto camB = rt::New<gx::GxCamera>(0, 0, 10, 10, 1.0);
  auto camC = rt::New<gx::GxCamera>(0, 0, 10, 10, 1.0);
  auto g = rt::New<GxTypedSpriteGroup>();
  auto list = rt::newArray();
  list->push(rt::Value(camA));
  list->push(rt::Value(camB));
  g->set_cameras(list);
  auto s = sprite();
  g->add(s);
  EXPECT_EQ(BasicAccess::_cameras(*s), list);  // the very list
  g->set_camera(camC);
  // The single camera setter writes into the first slot of the existing list and leaves the second
  // alone. The member holds the same list, so it sees the new camera too.
  EXPECT_EQ(list->get(0).asObject(), camC.get());
  EXPECT_EQ(list->get(1).asObject(), camB.get());
  EXPECT_EQ(s->get_camera(), camC);
  g->remove(s);
  // A removed sprite must not go on following the group's list.
  EXPECT_FALSE(BasicAccess::_cameras(*s));
  for (auto& cam : {camA, camB, camC}) cam->destroy();
}

TEST_F(SpriteGroup, MotionMovesMembersAndWritesByNameReachThem) {
  auto g = rt::New<GxTypedSpriteGroup>();
  auto s = sprite(0, 0);
  g->add(s);
  rt::Value v(g);
  // Writing by name has to run the setter. A bare write to the field would leave the member at 0.
  rt::setProperty(v, "x", rt::Value(12));
  EXPECT_EQ(s->x, 12);
  rt::setProperty(v, "alpha", rt::Value(0.5));
  EXPECT_DOUBLE_EQ(s->alpha, 0.5);
  EXPECT_EQ(rt::getProperty(v, "length"), rt::Value(1));

  g->set_moves(true);
  g->velocity->set(100, 0);
  g->update(0.1);
  // The velocity belongs to the group: 100 * 0.1 adds 10 to the 12 from above, and the member is
  // carried along.
  EXPECT_NEAR(s->x, 22, 1e-9);
}

TEST_F(SpriteGroup, QueriesAndWalksPassThroughToTheInnerGroupByName) {
  auto g = rt::New<GxTypedSpriteGroup>();
  auto alive = sprite(), dead = sprite();
  g->add(alive);
  g->add(dead);
  // Killing clears both alive and exists, so this sprite answers the queries for dead and for
  // available members.
  dead->kill();
  const rt::Value group(g);
  auto call = [&](const char* name, std::vector<rt::Value> args = {}) { return rt::callMethod(group, name, args); };
  EXPECT_EQ(call("countLiving"), rt::Value(1));
  EXPECT_EQ(call("countDead"), rt::Value(1));
  EXPECT_EQ(call("getFirstAlive"), rt::Value(alive));
  EXPECT_EQ(call("getFirstDead"), rt::Value(dead));
  EXPECT_EQ(call("getFirstAvailable"), rt::Value(dead));  // the first that does not exist
  // No slot of the member list is empty, which is reported as -1.
  EXPECT_EQ(call("getFirstNull"), rt::Value(-1));
  int visited = 0;
  const rt::Value count(rt::fn([&](rt::Args) {
    ++visited;
    return rt::Value();
  }));
  call("forEachAlive", {count});
  EXPECT_EQ(visited, 1);
  call("forEach", {count});
  // The plain walk does not skip the dead sprite: 1 visit from before plus 2.
  EXPECT_EQ(visited, 3);
  const rt::Value iterator = call("iterator");
  auto* it = iterator.as<gx::GxTypedGroupIterator>();
  ASSERT_NE(it, nullptr);
  EXPECT_TRUE(it->hasNext());
  // Once the group is destroyed there is nothing to ask.
  g->destroy();
  EXPECT_EQ(call("countLiving"), rt::Value(0));
  EXPECT_TRUE(call("getFirstAlive").isNull());
  EXPECT_TRUE(call("iterator").isNull());
}

// The test's own reference keeps the sprite in hand after the group is destroyed, so it can show
// that a later move of the group no longer touches it.
TEST_F(SpriteGroup, DestroyLeavesNothingToPushTo) {
  auto g = rt::New<GxTypedSpriteGroup>();
  auto s = sprite(1, 1);
  g->add(s);
  g->destroy();
  EXPECT_FALSE(g->group);
  EXPECT_FALSE(g->offset);
  EXPECT_NO_THROW(g->set_x(50));
  EXPECT_EQ(s->x, 1);
}

}  // namespace
}  // namespace gxtest

// Animations: timing, direction, play and stop rules, the frame setter and
// the pre-rotated angle mapping.
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxPrerotatedAnimation.h"
#include "runtime/Error.h"
#include "runtime/LiveArray.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/AnimationFixture.h"
#include "tests/engine/render/access/GxAnimationAccess.h"
#include "tests/engine/render/access/GxAnimationControllerAccess.h"

using gxtest::ControllerAccess;

using gx::GxAnimation;
using gx::GxPrerotatedAnimation;
using gxtest::AnimationAccess;
using gxtest::AnimationTest;

namespace {
// Entries 10, 11, ... so that entries and sprite positions differ.
rt::Ref<rt::Array> entries(int32_t count) {
  auto a = rt::newArray();
  for (int32_t i = 0; i < count; ++i) a->push(10 + i);
  return a;
}
}  // namespace

TEST_F(AnimationTest, AnEntryAdvancesOnlyOnceTheTimeIsPastTheDelay) {
  auto s = sprite(20);
  auto& c = *s->animation;
  record(c);
  c.add("long", entries(8), 10);
  c.add("two", entries(2), 10, false);

  // New animations are stopped: nothing runs until play.
  auto two = c.getByName("two");
  EXPECT_TRUE(two->finished);
  EXPECT_TRUE(two->paused);
  two->update(1);
  EXPECT_EQ(two->curFrame, 0);

  c.play("long");
  auto a = ControllerAccess::_curAnim(c);
  c.update(0.1);
  EXPECT_EQ(a->curFrame, 0);
  c.update(1e-9);
  EXPECT_EQ(a->curFrame, 1);
  EXPECT_EQ(shown(*s), 11);

  c.play("long", true);
  c.update(0.35);
  EXPECT_EQ(a->curFrame, 3);
  EXPECT_NEAR(AnimationAccess::_frameTimer(*a), 0.05, 1e-9);
  EXPECT_EQ(shown(*s), 13);

  c.play("two");
  c.update(0.35);
  EXPECT_TRUE(two->finished);
  EXPECT_EQ(two->curFrame, 1);
  EXPECT_EQ(shown(*s), 11);
  EXPECT_EQ(finishes, (std::vector<std::optional<std::string>>{"two"}));
  c.update(1);
  c.update(1);
  EXPECT_EQ(finishes.size(), 1u);
  EXPECT_EQ(two->curFrame, 1);
}

TEST_F(AnimationTest, AtOneHundredTwentyUpdatesAFrameRateOf24AdvancesOnUpdates6_11_16) {
  auto s = sprite(20);
  auto& c = *s->animation;
  c.add("run", entries(10), 24);
  c.play("run");
  std::vector<int> advancedOn;
  int32_t last = ControllerAccess::_curAnim(c)->curFrame;
  for (int u = 1; u <= 16; ++u) {
    c.update(1.0 / 120);
    if (ControllerAccess::_curAnim(c)->curFrame != last) advancedOn.push_back(u);
    last = ControllerAccess::_curAnim(c)->curFrame;
  }
  EXPECT_EQ(advancedOn, (std::vector<int>{6, 11, 16}));
}

TEST_F(AnimationTest, LoopsWrapAndNonLoopingReversedFinishesAtTheFirstEntry) {
  auto s = sprite(20);
  auto& c = *s->animation;
  record(c);
  c.add("loop", entries(4), 10);
  c.add("once", entries(3), 10, false);
  auto loop = c.getByName("loop");

  c.play("loop", true, false, 3);
  c.update(0.1001);
  EXPECT_EQ(loop->curFrame, 0);
  c.play("loop", true, true, 3);  // reversed, counted from the end: entry 0
  EXPECT_EQ(loop->curFrame, 0);
  c.update(0.1001);
  EXPECT_EQ(loop->curFrame, 3);
  EXPECT_TRUE(finishes.empty());

  c.play("once", true, true);
  auto once = ControllerAccess::_curAnim(c);
  EXPECT_EQ(once->curFrame, 2);
  for (int i = 0; i < 3; ++i) c.update(0.1001);
  EXPECT_TRUE(once->finished);
  EXPECT_EQ(once->curFrame, 0);
  EXPECT_EQ(shown(*s), 10);
  EXPECT_EQ(finishes, (std::vector<std::optional<std::string>>{"once"}));
}

TEST_F(AnimationTest, PlayRestartsOrResumesByForceStateAndDirection) {
  auto s = sprite(20);
  auto& c = *s->animation;
  c.add("a", entries(3), 10);
  auto a = c.getByName("a");
  c.play("a");

  // Unforced on a running animation: a resume, timer kept.
  c.update(0.15);
  ASSERT_EQ(a->curFrame, 1);
  a->pause();
  a->play();
  EXPECT_FALSE(a->paused);
  EXPECT_EQ(a->curFrame, 1);
  EXPECT_NEAR(AnimationAccess::_frameTimer(*a), 0.05, 1e-9);

  // Unforced on a finished (stopped) one: a restart.
  a->stop();
  a->play(false, false, 1);
  EXPECT_FALSE(a->finished);
  EXPECT_EQ(a->curFrame, 1);
  EXPECT_EQ(AnimationAccess::_frameTimer(*a), 0);

  // Unforced in the other direction: a restart from the end.
  a->play(false, true);
  EXPECT_TRUE(a->reversed);
  EXPECT_EQ(a->curFrame, 2);

  struct Case {
    bool reversed;
    int32_t frame, expected;
  } cases[] = {{false, 50, 2}, {true, 0, 2}, {true, 2, 0}, {true, 50, 0}, {false, 1, 1}};
  for (const Case& k : cases) {
    a->play(true, k.reversed, k.frame);
    EXPECT_EQ(a->curFrame, k.expected) << k.reversed << " " << k.frame;
    EXPECT_EQ(shown(*s), 10 + k.expected);
  }

  // A negative start frame draws a random entry from the shared generator.
  gx::GxG::random->set_initialSeed(77);
  auto same = rt::New<gx::GxRandom>(77);
  a->play(true, false, -1);
  EXPECT_EQ(a->curFrame, same->int_(0, 2));
}

TEST_F(AnimationTest, StopResetFinishReverseAndTheFrameSetter) {
  auto s = sprite(20);
  auto& c = *s->animation;
  record(c);
  c.add("a", entries(4), 10);
  auto a = c.getByName("a");
  c.play("a", false, false, 1);

  a->stop();
  EXPECT_TRUE(finishes.empty());
  a->reset();
  EXPECT_EQ(a->curFrame, 0);
  a->finish();
  EXPECT_EQ(a->curFrame, 3);
  EXPECT_EQ(finishes.size(), 2u);

  // reverse of a finished forward animation: restarts from the last entry.
  a->reversed = false;
  a->finished = true;
  a->reverse();
  EXPECT_TRUE(a->reversed);
  EXPECT_FALSE(a->finished);
  EXPECT_EQ(a->curFrame, 3);
  // On a running one it only turns round.
  a->play(true, false, 1);
  a->reverse();
  EXPECT_EQ(a->curFrame, 1);
  c.update(0.1001);
  EXPECT_EQ(a->curFrame, 0);

  // A looping animation keeps an out-of-range number and shows position 0.
  a->play(true);
  EXPECT_EQ(a->set_curFrame(9), 9);
  EXPECT_EQ(a->curFrame, 9);
  EXPECT_EQ(a->curIndex, 0);
  EXPECT_EQ(shown(*s), 0);

  // Not current: curFrame and curIndex change, the sprite's frame does not.
  c.add("other", entries(4), 10);
  auto other = c.getByName("other");
  other->set_curFrame(2);
  EXPECT_EQ(other->curFrame, 2);
  EXPECT_EQ(other->curIndex, 12);
  EXPECT_EQ(shown(*s), 0);
}

TEST_F(AnimationTest, BehavioursKeptAsWritten) {
  auto s = sprite(20);
  auto& c = *s->animation;
  record(c);
  // Frame rate 0: finished at once, and the finish is reported twice.
  c.add("still", entries(3), 0);
  c.play("still");
  EXPECT_TRUE(ControllerAccess::_curAnim(c)->finished);
  EXPECT_EQ(finishes.size(), 2u);
  c.update(10);
  EXPECT_EQ(ControllerAccess::_curAnim(c)->curFrame, 0);

  // Setting curFrame on a finished animation reports the finish again.
  ControllerAccess::_curAnim(c)->set_curFrame(1);
  EXPECT_EQ(finishes.size(), 3u);

  // A negative curFrame (forwards) picks a random entry.
  c.add("a", entries(3), 10);
  c.play("a");
  gx::GxG::random->set_initialSeed(5);
  auto same = rt::New<gx::GxRandom>(5);
  ControllerAccess::_curAnim(c)->set_curFrame(-4);
  EXPECT_EQ(ControllerAccess::_curAnim(c)->curFrame, same->int_(0, 2));

  // resume does not restart a stopped animation.
  ControllerAccess::_curAnim(c)->stop();
  ControllerAccess::_curAnim(c)->resume();
  EXPECT_TRUE(ControllerAccess::_curAnim(c)->finished);
  int32_t at = ControllerAccess::_curAnim(c)->curFrame;
  c.update(1);
  EXPECT_EQ(ControllerAccess::_curAnim(c)->curFrame, at);
}

TEST_F(AnimationTest, EmptyFrameListsAndAMissingParentAreHarmless) {
  auto s = sprite(4);
  auto& c = *s->animation;
  record(c);
  auto empty = rt::New<GxAnimation>(&c, std::string("empty"), rt::newArray(), 10.0);
  c.set_curAnim(empty);
  s->animation->set_frameIndex(2);
  for (bool force : {false, true}) empty->play(force, false, -1);
  empty->finish();
  empty->reset();
  EXPECT_EQ(empty->set_curFrame(-1), -1);
  empty->finished = empty->paused = false;  // as a by-name write could leave it
  c.update(1);
  EXPECT_EQ(empty->curFrame, 0);
  EXPECT_EQ(empty->curIndex, 0);
  EXPECT_EQ(shown(*s), 2);
  EXPECT_TRUE(finishes.empty());

  // A frame rate of 0 ends a play finished: without a parent nobody is told.
  auto orphan = rt::New<GxAnimation>(nullptr, std::string("orphan"), list({0, 1}), 0.0);
  orphan->play();
  EXPECT_TRUE(orphan->finished);
  orphan->set_curFrame(1);
  EXPECT_EQ(orphan->curIndex, 1);
}

// A list given by name may be a live view of a typed C++ list, which keeps no
// items of its own: adding it and playing it read the entries through the
// view, as they stand when each is reached.
TEST_F(AnimationTest, AnAnimationOverALiveListReadsItsEntriesThroughTheView) {
  auto s = sprite(8);
  auto& c = *s->animation;
  auto holder = rt::newArray();
  std::vector<int32_t> typed = {5, 6, 7};
  rt::Ref<rt::Array> view(rt::liveArray<int32_t>(*holder, typed).as<rt::Array>());
  ASSERT_TRUE(view && view->live());
  c.add("live", view, 10);
  c.play("live");
  EXPECT_EQ(shown(*s), 5);
  std::vector<int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    c.update(0.11);
    seen.push_back(shown(*s));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{6, 7, 5, 6}));
  typed = {1, 2};  // the view follows the list
  c.update(0.11);  // at the shorter list's last entry: on to its first
  EXPECT_EQ(shown(*s), 1);
  c.getByName("live")->set_curFrame(1);
  EXPECT_EQ(shown(*s), 2);
  typed.clear();  // nothing to show: the frame stays
  c.update(0.11);
  EXPECT_EQ(shown(*s), 2);

  // An entry past the sprite's frames leaves the rest in a list of their own.
  typed = {5, 9, 6};
  c.add("copied", view, 10);
  auto copied = c.getByName("copied");
  ASSERT_TRUE(copied);
  EXPECT_FALSE(copied->frames->live());
  EXPECT_EQ(ints(copied->frames), (std::vector<int32_t>{5, 6}));
  typed.clear();  // an empty view adds nothing
  c.add("none", view, 10);
  EXPECT_FALSE(c.getByName("none"));
}

TEST_F(AnimationTest, ClonesShareTheListAndByNameWritesFollowTheAccessMode) {
  auto s = sprite(8);
  auto& c = *s->animation;
  auto frames = list({0, 1});
  auto a = rt::New<GxAnimation>(&c, std::string("a"), frames, 12.0, false, true, false);
  auto b = rt::refCast<GxAnimation>(a->clone(&c));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->frames, frames);
  EXPECT_EQ(b->frameRate, 12);
  EXPECT_FALSE(b->looped);
  EXPECT_TRUE(b->flipX);
  EXPECT_TRUE(b->finished);

  rt::Value v(a);
  rt::setProperty(v, "frameRate", 20);
  EXPECT_DOUBLE_EQ(a->delay, 0.05);
  rt::setField(v, "frameRate", 4);
  EXPECT_DOUBLE_EQ(a->delay, 0.05);
  EXPECT_EQ(rt::getProperty(v, "numFrames"), rt::Value(2));
  rt::setField(v, "parent", rt::Value(a));  // not a controller: stored as null
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(rt::getClassName(rt::getClass(v)), "gx.animation.GxAnimation");

  rt::Value made = rt::createInstance(rt::resolveClass("gx.animation.GxAnimation"),
                                      std::vector<rt::Value>{rt::Value(&c), rt::Value("m"), rt::Value(frames)});
  auto* m = made.as<GxAnimation>();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->frames, frames);
  EXPECT_TRUE(m->looped);
  EXPECT_EQ(m->delay, 0);

  a->destroy();
  EXPECT_FALSE(a->frames);
  EXPECT_FALSE(a->name);
  EXPECT_EQ(b->frames, frames);
}

TEST_F(AnimationTest, PrerotatedAnglesPickTheirStep) {
  auto s = sprite(8);
  auto& c = *s->animation;
  auto p = rt::New<GxPrerotatedAnimation>(&c, 45.0);
  EXPECT_EQ(p->rotations, 8);
  EXPECT_EQ(p->name, std::optional<std::string>("prerotated_animation"));
  struct Case {
    double angle;
    int32_t index;
  } cases[] = {{22.5, 0}, {23, 1}, {350, 0}, {-90, 6}, {405, 1}};
  for (const Case& k : cases) {
    p->set_angle(k.angle);
    EXPECT_EQ(p->curIndex, k.index) << k.angle;
    EXPECT_EQ(shown(*s), k.index) << k.angle;
    EXPECT_EQ(p->angle, k.angle);
  }

  try {
    p->set_angle(NAN);
    ADD_FAILURE() << "NaN accepted";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "angle must not be NaN");
  }
  EXPECT_EQ(p->angle, 405);
  EXPECT_EQ(p->curIndex, 1);

  auto wide = rt::New<GxPrerotatedAnimation>(&c, 800.0);
  EXPECT_EQ(wide->rotations, 0);
  try {
    wide->set_angle(10);
    ADD_FAILURE() << "no rotations accepted";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Mod by 0 Error.");
  }
  EXPECT_EQ(wide->angle, 0);

  auto ten = rt::New<GxPrerotatedAnimation>(nullptr, 10.0);
  for (auto [angle, index] : {std::pair{359.0, 0}, {14.0, 1}, {-0.5, 0}, {5.0, 1}, {365.0, 1}}) {
    ten->set_angle(angle);
    EXPECT_EQ(ten->curIndex, index) << angle;
  }
  auto copy = rt::refCast<GxPrerotatedAnimation>(ten->clone(&c));
  EXPECT_EQ(copy->baked, 10);
  EXPECT_EQ(copy->curIndex, 0);
  EXPECT_EQ(copy->angle, 0);
  rt::setProperty(rt::Value(copy), "angle", 95.0);
  EXPECT_EQ(copy->curIndex, 10);
}

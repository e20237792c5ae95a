// The animation controller: building animations from frame names, playing
// them on a sprite, the frame index and its callback, copying, removing and
// the sprite's own frame assignments.
#include <memory>

#include "engine/core/GxG.h"
#include "engine/render/GxAnimationController.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/AnimationFixture.h"
#include "tests/engine/render/access/GxAnimationControllerAccess.h"
#include "tests/engine/render/access/GxSpriteAccess.h"

using gx::GxAnimationController;
using gxtest::AnimationTest;
using gxtest::ControllerAccess;
using gxtest::SpriteAccess;
using Ints = std::vector<int32_t>;

// The lists hold positions in the sheet, not the numbers in the names. "jumpy0000" also starts
// with "jump", but no number follows directly, and it sorts ahead of 1, 3 and 12, which gives
// positions 3, 1, 0, 2. "land0000" does not match. The rate of 30 and the looping are defaults.
TEST_F(AnimationTest, PrefixesSortByTheNumberAfterThem) {
  auto s = sprite({"jump3", "jump1", "jump12", "jumpy0000", "land0000"});
  auto& c = *s->animation;
  c.addByPrefix("j", "jump");
  auto j = c.getByName("j");
  ASSERT_TRUE(j);
  EXPECT_EQ(ints(j->frames), (Ints{3, 1, 0, 2}));
  EXPECT_EQ(j->frameRate, 30);
  EXPECT_TRUE(j->looped);
  // Built, not played: the sprite still shows its first frame.
  EXPECT_FALSE(ControllerAccess::_curAnim(c));
  EXPECT_EQ(shown(*s), 0);

  // The postfix comes from the first match.
  auto h = sprite({"hit0001.png", "hit0000.png", "miss0000.png"});
  h->animation->addByPrefix("hit", "hit", 24, false);
  // With ".png" taken off the end, the numbers are 1 and 0, so the second frame comes first.
  EXPECT_EQ(ints(h->animation->getByName("hit")->frames), (Ints{1, 0}));
  h->animation->play("hit");
  EXPECT_EQ(shown(*h), 1);

  // Numbers sort by value.
  auto w = sprite({"walk1", "walk10", "walk2"});
  w->animation->addByPrefix("walk", "walk");
  // As text "10" would come before "2"; as numbers the order is 1, 2, 10, at positions 0, 2, 1.
  EXPECT_EQ(ints(w->animation->getByName("walk")->frames), (Ints{0, 2, 1}));
}

TEST_F(AnimationTest, IndicesFindTheFirstFrameWithThatNumber) {
  auto s = sprite({"dance0012", "dance0003", "dance03", "dance0x10", "idle0000"});
  auto& c = *s->animation;
  // Each index is compared with the number parsed from the name. 12 finds position 0, and 3 finds
  // "dance0003" at 1 before "dance03" at 2. 99 finds nothing and is dropped, and 16 finds position
  // 3 because "0x10" is read as hexadecimal.
  c.addByIndices("d", "dance", {12, 3, 99, 16}, "", 24, false);
  auto d = c.getByName("d");
  ASSERT_TRUE(d);
  EXPECT_EQ(ints(d->frames), (Ints{0, 1, 3}));
  EXPECT_EQ(d->frameRate, 24);
  EXPECT_FALSE(d->looped);

  // String indices must match the name exactly: "03" gives "dance03", while "3" would need a frame
  // called "dance3" and is dropped.
  c.addByStringIndices("s", "dance", {"03", "3"}, "");
  EXPECT_EQ(ints(c.getByName("s")->frames), (Ints{2}));
  c.addByNames("n", {"idle0000", "nope", "dance03"});
  EXPECT_EQ(ints(c.getByName("n")->frames), (Ints{4, 2}));

  // A result of -1 means that no frame matched.
  EXPECT_EQ(ControllerAccess::findSpriteFrame(c, "dance", 7, ""), -1);
  EXPECT_EQ(ControllerAccess::findSpriteFrame(c, "dance", 3, "3"), -1);  // "dance03": nothing between
  // The zeros may belong to the prefix: after "dance00" the rest of "dance0012" is still 12.
  EXPECT_EQ(ControllerAccess::findSpriteFrame(c, "dance00", 12, ""), 0);

  // Appends run the same searches into the animation's own list.
  c.appendByIndices("d", "dance", {3}, "");
  c.appendByStringIndices("d", "dance", {"0x10"}, "");
  c.appendByNames("d", {"idle0000"});
  EXPECT_EQ(ints(d->frames), (Ints{0, 1, 3, 1, 3, 4}));
  // Appending to an unknown name does not create an animation.
  c.appendByNames("missing", {"idle0000"});
  EXPECT_FALSE(c.getByName("missing"));
}

TEST_F(AnimationTest, AddFiltersPositionsAndSharesTheCallersList) {
  auto s = sprite({"a0", "a1", "a2", "a3", "a4", "a5"});
  auto& c = *s->animation;
  auto given = list({0, 5, 9});
  // The sprite has six frames, so 9 is out of range. Dropping it must not alter the caller's list,
  // so the animation gets a list of its own.
  c.add("x", given);
  EXPECT_EQ(ints(c.getByName("x")->frames), (Ints{0, 5}));
  EXPECT_EQ(ints(given), (Ints{0, 5, 9}));

  auto kept = list({0, 1, -2});
  // Only positions past the end are filtered, so -2 stays. With nothing to drop, the animation
  // uses the caller's list itself, and later appends show up in it.
  c.add("y", kept, 12.5);
  auto y = c.getByName("y");
  EXPECT_EQ(y->frames, kept);
  EXPECT_EQ(y->frameRate, 12.5);
  c.appendByPrefix("y", "a");
  EXPECT_EQ(ints(kept), (Ints{0, 1, -2, 0, 1, 2, 3, 4, 5}));
  // The 7 is past the end and dropped, while 2 and -1 are kept: 9 + 2 = 11 entries.
  c.append("y", {7, 2, -1});
  EXPECT_EQ(ints(kept).size(), 11u);

  // A search that finds nothing keeps the older animation of that name.
  c.addByPrefix("y", "zzz");
  // The only position, 6, is out of range for six frames, so the filtered list is empty and no
  // animation is made.
  c.add("y", list({6}));
  c.addByIndices("y", "a", {40}, "");
  EXPECT_EQ(c.getByName("y"), y);

  // Replacing the current animation: curAnim keeps the old one until the next play.
  c.play("y");
  c.add("y", list({2}));
  EXPECT_EQ(ControllerAccess::_curAnim(c), y);
  EXPECT_NE(c.getByName("y"), y);
  c.play("y");
  EXPECT_EQ(ControllerAccess::_curAnim(c), c.getByName("y"));
  EXPECT_EQ(shown(*s), 2);
}

TEST_F(AnimationTest, PlayStopsOrKeepsAndFlipsMarkTheSpriteDirty) {
  auto s = sprite(6);
  auto& c = *s->animation;
  c.add("plain", list({0, 1, 2}));
  c.add("mirror", list({3, 4}), 30, true, true);
  // The arguments after the name are force, reversed and the starting entry.
  c.play("plain", false, false, 2);
  auto plain = ControllerAccess::_curAnim(c);
  EXPECT_EQ(shown(*s), 2);

  // An unknown name leaves the current animation running.
  c.play("nothing");
  EXPECT_EQ(ControllerAccess::_curAnim(c), plain);
  EXPECT_FALSE(plain->finished);

  // Playing no name stops the current animation and marks it finished, but the sprite keeps the
  // frame it shows. With no current animation, the controller reports finished, not paused and no
  // name.
  c.play(std::nullopt);
  EXPECT_FALSE(ControllerAccess::_curAnim(c));
  EXPECT_TRUE(plain->finished);
  EXPECT_EQ(shown(*s), 2);
  EXPECT_TRUE(c.get_finished());
  EXPECT_FALSE(c.get_paused());
  EXPECT_FALSE(c.get_name());

  // A flipped animation marks the sprite dirty on each play, even when it is already the current
  // one.
  for (int i = 0; i < 2; ++i) {
    s->dirty = false;
    c.play("mirror");
    EXPECT_TRUE(s->dirty) << i;
  }
  // The current animation's flip mirrors the sprite, combined with its own.
  EXPECT_TRUE(SpriteAccess::checkFlipX(*s));
  EXPECT_FALSE(SpriteAccess::checkFlipY(*s));
  // The two flips cancel out: sprite and animation both mirrored means not mirrored.
  s->set_flipX(true);
  EXPECT_FALSE(SpriteAccess::checkFlipX(*s));
  s->set_flipX(false);
  // Back to the plain one: the flips change again.
  s->dirty = false;
  c.play("plain");
  EXPECT_TRUE(s->dirty);
  s->dirty = false;
  // Neither the old nor the new animation is flipped here, so nothing needs redrawing.
  c.play("plain");
  EXPECT_FALSE(s->dirty);

  // After play(left) stopped right, an unforced play(right) restarts it.
  c.play("mirror", true, false, 1);
  c.play("plain");
  c.play("mirror");
  // Without the restart, "mirror" would carry on at entry 1, where it was stopped.
  EXPECT_EQ(ControllerAccess::_curAnim(c)->curFrame, 0);

  // Property forms.
  rt::Value v(&c);
  rt::setProperty(v, "name", "plain");
  EXPECT_EQ(c.get_name(), std::optional<std::string>("plain"));
  rt::setProperty(v, "paused", true);
  EXPECT_TRUE(ControllerAccess::_curAnim(c)->paused);
  // Setting finished also jumps to the last entry, which is 2 in a list of three.
  rt::setProperty(v, "finished", true);
  EXPECT_TRUE(ControllerAccess::_curAnim(c)->finished);
  EXPECT_EQ(ControllerAccess::_curAnim(c)->curFrame, 2);
}

TEST_F(AnimationTest, TheFrameIndexWrapsKeepingItsSignAndReports) {
  auto s = sprite(5);
  auto& c = *s->animation;
  record(c);
  // The index is reduced by the number of frames: 12 % 5 = 2. For a negative one the remainder
  // keeps its sign, so -3 is stored and returned, and the sprite shows frame 0.
  EXPECT_EQ(c.set_frameIndex(12), 2);
  EXPECT_EQ(shown(*s), 2);
  EXPECT_EQ(c.set_frameIndex(-3), -3);
  EXPECT_EQ(c.frameIndex, -3);
  EXPECT_EQ(shown(*s), 0);
  ASSERT_EQ(frameCalls.size(), 2u);
  // With no animation playing, the callback gets no name, and its frame number is the frame index
  // itself.
  EXPECT_FALSE(frameCalls[0].name);
  EXPECT_EQ(frameCalls[0].frameNumber, 2);
  EXPECT_EQ(frameCalls[1].frameIndex, -3);

  auto walkSprite = sprite(10);
  auto& w = *walkSprite->animation;
  record(w);
  w.add("walk", list({2, 4, 6}));
  w.play("walk", false, false, 1);
  EXPECT_EQ(frameCalls.back().name, std::optional<std::string>("walk"));
  // The frame number is the place in the animation's list, and the frame index is the sheet
  // position stored there: entry 1 of 2, 4, 6 is frame 4.
  EXPECT_EQ(frameCalls.back().frameNumber, 1);
  EXPECT_EQ(frameCalls.back().frameIndex, 4);

  // Plain by-name writes store the number alone.
  rt::setField(rt::Value(&w), "frameIndex", 7);
  EXPECT_EQ(w.frameIndex, 7);
  EXPECT_EQ(shown(*walkSprite), 4);
  // The field already holds 7, yet the sprite changes, so the setter must not return early on an
  // equal value.
  rt::setProperty(rt::Value(&w), "frameIndex", 7);
  EXPECT_EQ(shown(*walkSprite), 7);

  // Names and random frames stop the current animation.
  w.set_frameName(std::string("unknown"));
  // A frame name that is not in the sheet leaves the animation playing.
  EXPECT_TRUE(ControllerAccess::_curAnim(w));
  w.set_frameName(std::string("f8"));
  EXPECT_FALSE(ControllerAccess::_curAnim(w));
  EXPECT_EQ(shown(*walkSprite), 8);
  EXPECT_EQ(w.get_frameName(), std::optional<std::string>("f8"));
  EXPECT_EQ(w.get_frames(), 10);

  auto one = sprite(1);
  one->animation->add("a", list({0}));
  one->animation->play("a");
  // With a single frame the random choice can only be 0, which keeps the test repeatable.
  one->animation->randomFrame();
  EXPECT_FALSE(ControllerAccess::_curAnim(*one->animation));
  EXPECT_EQ(shown(*one), 0);
}

TEST_F(AnimationTest, CopyingRemovingAndDestroying) {
  auto s = sprite(6);
  auto& c = *s->animation;
  c.add("a", list({0, 1}));
  c.add("b", list({4, 5, 3}), 12, false);
  c.play("b", false, false, 1);

  auto t = sprite(5);
  // The target has five frames, so position 5 drops out of "b" and it gets its own list. "a" fits
  // entirely and goes on sharing the source's list.
  t->animation->copyFrom(s->animation);
  auto& d = *t->animation;
  EXPECT_EQ(d.getByName("a")->frames, c.getByName("a")->frames);
  EXPECT_EQ(ints(d.getByName("b")->frames), (Ints{4, 3}));
  EXPECT_EQ(d.get_name(), std::optional<std::string>("b"));
  EXPECT_EQ(d.frameIndex, 0);  // c's index 5, wrapped into five frames

  // A pre-rotated source leaves no named animations.
  s->bakedRotationAngle = 60;
  c.createPrerotated();
  EXPECT_FALSE(ControllerAccess::_curAnim(c));
  EXPECT_TRUE(ControllerAccess::_prerotated(c));
  // A full turn in steps of 60 degrees makes 360 / 60 = 6 rotations.
  EXPECT_EQ(ControllerAccess::_prerotated(c)->rotations, 6);
  t->bakedRotationAngle = 60;  // as loadGraphicFromSprite copies it
  d.copyFrom(s->animation);
  EXPECT_EQ(ControllerAccess::_animations(d)->size(), 0u);
  EXPECT_TRUE(ControllerAccess::_prerotated(d));
  EXPECT_FALSE(ControllerAccess::_curAnim(d));

  // Removing the current animation stops it and clears it.
  auto u = sprite(4);
  auto& e = *u->animation;
  e.add("run", list({0, 1, 2}), 10);
  e.play("run");
  // Holding the animation here keeps the object alive after its removal, so the test can see that
  // its frames were released.
  auto run = ControllerAccess::_curAnim(e);
  e.remove("run");
  EXPECT_FALSE(ControllerAccess::_curAnim(e));
  EXPECT_FALSE(e.getByName("run"));
  EXPECT_FALSE(run->frames);
  // With the current animation gone, updating, playing the old name and removing it again must all
  // be harmless.
  e.update(1);
  e.play("run");
  EXPECT_TRUE(e.get_finished());
  e.remove("run");

  e.add("idle", list({3}));
  auto idle = e.getByName("idle");
  e.destroy();
  EXPECT_FALSE(idle->frames);
  EXPECT_FALSE(ControllerAccess::_animations(e));
  EXPECT_FALSE(ControllerAccess::_sprite(e));
}

TEST_F(AnimationTest, SetFramesKeepsTheAnimationAndTheSetterDropsIt) {
  auto s = sprite(6);
  auto& c = *s->animation;
  c.add("run", list({1, 2, 3, 4}), 10);
  // In reverse the starting entry counts from the end: 4 entries, start 1, so 4 - 1 - 1 = 2.
  c.play("run", true, true, 1);  // reversed, entry 2
  ASSERT_EQ(ControllerAccess::_curAnim(c)->curFrame, 2);

  s->setFrames(collection(8));
  ASSERT_TRUE(ControllerAccess::_curAnim(c));
  EXPECT_EQ(c.get_name(), std::optional<std::string>("run"));
  EXPECT_TRUE(ControllerAccess::_curAnim(c)->reversed);
  EXPECT_EQ(ControllerAccess::_curAnim(c)->curFrame, 2);
  // Entry 2 of 1, 2, 3, 4 is frame 3, so setFrames restores the place as well as the name and
  // direction.
  EXPECT_EQ(shown(*s), 3);
  EXPECT_EQ(s->numFrames, 8);

  auto run = c.getByName("run");
  // The setter, in contrast, destroys the named animations, as the released frames of run show,
  // and goes back to frame 0.
  s->set_frames(collection(8));
  EXPECT_FALSE(ControllerAccess::_curAnim(c));
  EXPECT_FALSE(c.getByName("run"));
  EXPECT_FALSE(run->frames);
  EXPECT_EQ(shown(*s), 0);
}

TEST_F(AnimationTest, ControllerNamesByReflection) {
  auto s = sprite(3);
  rt::Value v(s->animation);
  EXPECT_EQ(rt::fields(v), (std::vector<std::string>{"curAnim", "frameIndex", "frameName", "name", "paused", "finished",
                                                      "frames", "_sprite", "_curAnim", "_animations", "_prerotated"}));
  EXPECT_EQ(rt::getProperty(v, "frames"), rt::Value(3));
  rt::setField(v, "_curAnim", rt::Value(s));  // not an animation: null
  EXPECT_FALSE(ControllerAccess::_curAnim(*s->animation));
  rt::Value add[] = {rt::Value("a"), rt::Value(list({2, 0}))};
  rt::callMethod(v, "add", add);
  rt::Value play[] = {rt::Value("a")};
  rt::callMethod(v, "play", play);
  EXPECT_EQ(shown(*s), 2);
  // Arguments left out of a call by name take the same defaults as in a direct call.
  EXPECT_EQ(ControllerAccess::_curAnim(*s->animation)->frameRate, 30);

  rt::Value made = rt::createInstance(rt::resolveClass("gx.animation.GxAnimationController"),
                                      std::vector<rt::Value>{rt::Value(s)});
  auto* other = made.as<GxAnimationController>();
  ASSERT_TRUE(other);
  EXPECT_EQ(ControllerAccess::_sprite(*other), s.get());
  // A new controller starts at -1, meaning that no frame has been set yet.
  EXPECT_EQ(other->frameIndex, -1);
}

TEST_F(AnimationTest, CallbacksMayDestroyTheSpriteOrRemoveTheAnimation) {
  // The frame callback destroys the sprite, which lets go of its controller
  // in the middle of the controller's update.
  auto s = sprite(4);
  s->animation->add("run", list({0, 1, 2, 3}), 10);
  s->animation->play("run");
  int calls = 0;
  // The callback is set after play, so the frame shown by play is not counted. It holds a raw
  // pointer because a counted one would form a cycle through the sprite's controller; s keeps the
  // sprite alive.
  s->animation->callback = rt::fn([&calls, raw = s.get()](rt::Args) {
    if (++calls == 1) raw->destroy();
    return rt::Value();
  });
  // At 10 frames a second, 0.35 seconds is enough for three steps. The sprite is destroyed at the
  // first, and the remaining ones must not call back.
  s->animation->update(0.35);
  EXPECT_FALSE(s->animation);
  EXPECT_EQ(calls, 1);

  // The finish callback removes the animation that finished.
  auto t = sprite(4);
  auto& d = *t->animation;
  d.add("once", list({0, 1}), 10, false);
  // The finish callback receives the animation's name and removes it while the controller is still
  // inside update.
  d.finishCallback = rt::fn([&d](rt::Args a) {
    d.remove(a[0].asString());
    return rt::Value();
  });
  d.play("once");
  d.update(1);
  EXPECT_FALSE(ControllerAccess::_curAnim(d));
  EXPECT_FALSE(d.getByName("once"));
  // One more update checks that nothing of the removed animation is still in use.
  d.update(1);
}

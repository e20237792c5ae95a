// Tooltips: the box fits the measured text, follows its owner's pointer
// events, stays on the stage, and the registry removes one box at a time.
#include <gtest/gtest.h>

#include <string>

#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/Tooltip.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace {

using gx::Tooltip;
using gx::TooltipOverlay;
using rt::Value;

// Gives the tooltips a container on the root before the test starts. Boxes made through
// Tooltip::add are found again in the registry at the end, so those tests need not clean up.
class Tooltips : public gxtest::DebugTest {
 protected:
  void SetUp() override {
    DebugTest::SetUp();
    container = rt::New<platform::Sprite>();
    root().addChild(container);
    Tooltip::init(container);
  }
  void TearDown() override {
    // Walks a copy of the registry, so the loop stays valid even if destroying a box changes the
    // list.
    for (const auto& t : std::vector<rt::Ref<TooltipOverlay>>(Tooltip::tooltips())) t->destroy();
    DebugTest::TearDown();
  }
  // A 20 x 20 owner at (x, y) on the root.
  rt::Ref<platform::Sprite> owner(double x, double y) {
    // The bitmap is filled with opaque pixels and gives the sprite a 20 x 20 area for the pointer
    // to hit.
    auto o = rt::New<platform::Sprite>();
    o->addChild(rt::New<platform::Bitmap>(rt::New<platform::BitmapData>(20, 20, true, -1)));
    o->x = x, o->y = y;
    root().addChild(o);
    return o;
  }
  // Measures with a text field from the same factory the debugger uses, so the expected widths
  // follow the font at hand and are not fixed numbers.
  static double measuredWidth(const std::string& text) {
    auto tf = gx::DebuggerUtil::createTextField();
    tf->set_text(text);
    return tf->get_textWidth();
  }
  static int32_t boxWidth(const rt::Ref<TooltipOverlay>& t) { return rt::field(Value(t), "_width").asInt(); }
  static int32_t boxHeight(const rt::Ref<TooltipOverlay>& t) { return rt::field(Value(t), "_height").asInt(); }
  rt::Ref<platform::Sprite> container;
};

TEST_F(Tooltips, TheBoxIsTheMeasuredTextPlusEight) {
  auto t = Tooltip::add(owner(0, 0), "Mover (Shift)");
  EXPECT_EQ(t->get_parent(), container.get());
  EXPECT_FALSE(t->visible);
  // The measured width is cut to a whole number before the 8 is added, so 86.7 would give 94 and
  // not 95.
  EXPECT_EQ(boxWidth(t), rt::toInt32(measuredWidth("Mover (Shift)")) + 8);
  EXPECT_EQ(boxHeight(t), rt::toInt32(t->textField->get_textHeight()) + 8);
  EXPECT_GT(boxWidth(t), 8);
  EXPECT_EQ(t->textField->get_width(), boxWidth(t));
}

TEST_F(Tooltips, AFixedWidthWrapsTheText) {
  const std::string text = "a tooltip text much longer than one hundred and twenty pixels";
  auto t = rt::New<TooltipOverlay>(owner(0, 0), text, 120, 0);
  // The fixed 120 gets the same 8 on top. The height was given as 0, which leaves it to be
  // measured from the wrapped text.
  EXPECT_EQ(boxWidth(t), 128);
  EXPECT_EQ(t->textField->get_width(), 128);
  EXPECT_TRUE(t->textField->get_wordWrap());
  EXPECT_GT(t->textField->get_numLines(), 1);
  EXPECT_EQ(boxHeight(t), rt::toInt32(t->textField->get_textHeight()) + 8);
  // The sign is dropped and the fraction cut: -30 becomes 30 and 15.7 becomes 15. maxSize keeps
  // these values, and the box adds 8 to each, giving 38 and 23.
  t->resize(-30, 15.7);
  EXPECT_EQ(boxWidth(t), 38);
  EXPECT_EQ(boxHeight(t), 23);
  EXPECT_EQ(t->maxSize->x, 30);
  EXPECT_EQ(t->maxSize->y, 15);
  t->destroy();
}

TEST_F(Tooltips, ShownAtThePointerAndPushedBackAtTheStageEdges) {
  auto near = owner(100, 50);
  auto t = Tooltip::add(near, "Pointer");
  move(100, 50);
  EXPECT_TRUE(t->visible);
  // The box opens 10 pixels right of and below the pointer, so (100, 50) gives (110, 60).
  EXPECT_EQ(t->x, 110);
  EXPECT_EQ(t->y, 60);
  // A second "mouseOver" while shown does not move it.
  auto again = rt::New<platform::MouseEvent>(platform::MouseEvent::MOUSE_OVER, true);
  // The stage position differs from the first one on purpose: if the event were followed, the box
  // would jump away from 110.
  again->stageX = again->stageY = 5;
  near->dispatchEvent(again);
  EXPECT_EQ(t->x, 110);
  move(600, 400);
  EXPECT_FALSE(t->visible);

  const double w = stage->get_stageWidth(), h = stage->get_stageHeight();
  auto corner = owner(w - 20, h - 20);
  auto pushed = Tooltip::add(corner, "Transform");
  // Ten pixels further on, the box would begin exactly at the stage's corner and lie wholly
  // outside. It is pushed back until its right and bottom edges touch the stage's.
  move(w - 10, h - 10);
  ASSERT_TRUE(pushed->visible);
  EXPECT_DOUBLE_EQ(pushed->x + pushed->get_width(), w);
  EXPECT_DOUBLE_EQ(pushed->y + pushed->get_height(), h);
  EXPECT_EQ(container->getChildIndex(pushed), container->get_numChildren() - 1) << "brought to the top";
}

TEST_F(Tooltips, RemoveTakesTheFirstBoxOfItsOwnerOnly) {
  auto target = owner(0, 0);
  auto first = Tooltip::add(target, "one");
  auto second = Tooltip::add(target, "two");
  auto other = Tooltip::add(owner(50, 0), "three");
  EXPECT_TRUE(Tooltip::remove(target));
  // The list keeps its order after a removal. One call takes one box, so the owner with two boxes
  // needs two calls, and the third finds nothing and returns false.
  EXPECT_EQ(Tooltip::tooltips(), (std::vector<rt::Ref<TooltipOverlay>>{second, other}));
  EXPECT_EQ(first->owner, nullptr);
  EXPECT_EQ(first->textField, nullptr);
  EXPECT_EQ(first->get_parent(), container.get()) << "the destroyed box stays, empty, in its container";
  EXPECT_EQ(first->get_numChildren(), 0);
  EXPECT_TRUE(Tooltip::remove(target));
  EXPECT_FALSE(Tooltip::remove(target));
  EXPECT_EQ(Tooltip::tooltips().size(), 1u);
}

TEST_F(Tooltips, BeforeInitABoxIsListedButPlacedNowhere) {
  // Undoes the init from SetUp, so add has no container to put the box in.
  Tooltip::resetForTests();
  auto t = Tooltip::add(owner(0, 0), "lost");
  EXPECT_EQ(t->get_parent(), nullptr);
  EXPECT_EQ(Tooltip::tooltips().size(), 1u);
}

TEST_F(Tooltips, ADestroyedBoxAnswersLateCallsAndEventsWithNothing) {
  auto target = owner(100, 50);
  auto t = rt::New<TooltipOverlay>(target, "gone");
  t->destroy();
  t->setText("again");
  t->resize(10, 10);
  t->updateSize();
  // The owner still receives the pointer, so a listener left behind by destroy would show the box
  // again.
  move(105, 55);
  EXPECT_FALSE(t->visible);
  t->setVisible(true);
  t->reposition(-5, -5);
  EXPECT_EQ(t->x, 0);
  // A box dropped without destroy leaves nothing behind on its owner.
  { auto dropped = rt::New<TooltipOverlay>(target, "dropped"); }
  // The pointer leaves the owner first, so the next move enters it anew. A listener left on the
  // owner would then run for a box that no longer exists.
  move(400, 400);
  move(105, 55);
}

}  // namespace

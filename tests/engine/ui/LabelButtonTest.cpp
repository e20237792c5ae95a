// The text button and the sprite button: their labels' format, size and
// place, the text property, and the text picture of a sprite button.
#include <gtest/gtest.h>

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/render/GxText.h"
#include "engine/ui/GxButton.h"
#include "engine/ui/GxSpriteButton.h"
#include "runtime/Reflect.h"
#include "tests/engine/ui/ButtonFixture.h"

using gx::GxButton;
using gx::GxSpriteButton;
using gx::GxText;

namespace gxtest {
namespace {

using LabelButton = ButtonTest;

TEST_F(LabelButton, TextButtonFromACaption) {
  int clicks = 0;
  auto b = rt::New<GxButton>(10, 20, std::string("Save"), rt::New<rt::Closure>([&](rt::Args) {
                               ++clicks;
                               return rt::Value();
                             }));
  EXPECT_EQ(b->get_width(), 80);
  EXPECT_EQ(b->get_height(), 20);
  rt::Ref<GxText> label = b->get_textLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "Save");
  EXPECT_EQ(label->get_fieldWidth(), 80);
  // The label sits one pixel left of the button's corner and three below it: 10 - 1 = 9 and 20 + 3
  // = 23. Its opacity of 0.8 belongs to the normal status.
  EXPECT_EQ(label->x, 9);
  EXPECT_EQ(label->y, 23);
  EXPECT_EQ(label->get_size(), 8);
  EXPECT_DOUBLE_EQ(label->alpha, 0.8);
  EXPECT_EQ(rt::getProperty(rt::Value(b), "text").toString(), "Save");
  EXPECT_EQ(rt::valueToInt(rt::getStatic(rt::classValueOf<GxButton>(), "PRESSED")), 2);

  // Pressed, the label drops a pixel once the button's position is assigned.
  os(T::MouseMove, 20, 25);
  os(T::MouseDown, 20, 25);
  step(*b);
  EXPECT_EQ(b->status, GxButton::PRESSED);
  // Assigning the same x still runs the setter, which places the label again, now at 20 + 3 + 1 =
  // 24.
  b->set_x(b->x);
  EXPECT_EQ(label->y, 24);
  os(T::MouseUp, 20, 25);
  // No step follows the release: the click comes straight from the stage event.
  EXPECT_EQ(clicks, 1);

  // A by-name label of another class stores null.
  rt::setProperty(rt::Value(b), "label", rt::Value(rt::New<gx::GxSprite>()));
  EXPECT_FALSE(b->label);
  // The button let go of this label when null was stored, so the test destroys it itself.
  label->destroy();
  b->destroy();
}

TEST_F(LabelButton, TextCreatesTheLabelLate) {
  auto b = rt::New<GxButton>();
  EXPECT_FALSE(b->label);
  EXPECT_TRUE(rt::getProperty(rt::Value(b), "text").isNull());
  // The status changes before any label exists. The late label must take the highlight's opacity
  // of 1 and not the normal 0.8.
  b->set_status(GxButton::HIGHLIGHT);
  b->set_text(std::string("Load"));
  rt::Ref<GxText> label = b->get_textLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "Load");
  EXPECT_DOUBLE_EQ(label->alpha, 1.0);
  EXPECT_EQ(label->x, -1);
  EXPECT_EQ(label->y, 3);
  b->set_text(std::string("Open"));
  // A second text goes into the existing label, so references to it stay valid.
  EXPECT_EQ(b->get_textLabel().get(), label.get());
  EXPECT_EQ(label->text, "Open");
  b->destroy();
}

TEST_F(LabelButton, LabelFollowsTheButtonsWidth) {
  auto b = rt::New<GxButton>(0, 0, std::string("Wide"));
  b->makeGraphic(120, 20, gx::GxColor::GRAY);
  // Changing the button's graphic changes its width, and the label's field and rendered frame must
  // both follow from 80 to 120.
  EXPECT_EQ(b->get_textLabel()->get_fieldWidth(), 120);
  EXPECT_EQ(b->get_textLabel()->frameWidth, 120);
  b->destroy();
}

TEST_F(LabelButton, SpriteButtonRendersTextOnce) {
  auto b = rt::New<GxSpriteButton>(5, 6);
  EXPECT_FALSE(b->label);
  b->createTextLabel(std::string("Load"));
  rt::Ref<gx::GxSprite> label = b->label;
  ASSERT_TRUE(label);
  EXPECT_EQ(label->frameWidth, 80);
  EXPECT_EQ(label->x, 4);
  EXPECT_EQ(label->y, 10);
  b->createTextLabel(std::string("Again"));
  // Once there is a label, neither another text nor a missing one replaces the object. Only its
  // identity is checked here, not its picture.
  EXPECT_EQ(b->label.get(), label.get());
  b->createTextLabel(std::nullopt);
  EXPECT_EQ(b->label.get(), label.get());
  b->destroy();
}

}  // namespace
}  // namespace gxtest

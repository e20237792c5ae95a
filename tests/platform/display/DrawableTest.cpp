/*
 * Draws shapes, bitmaps and sprites into a BitmapData and checks the pixels and sizes that result.
 * The drawing tests build a small object, draw it into a fresh target and read single pixels back
 * as ARGB words. Together they pin down that draw leaves out the drawn object's own position,
 * scale and alpha, while those of a sprite's children are applied. Creation by class name and the
 * state after dispose are covered too.
 */
#include <gtest/gtest.h>

#include "platform/bitmap/Boot.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Boot.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "runtime/Reflect.h"

using platform::Bitmap;
using platform::BitmapData;
using platform::Shape;
using platform::Sprite;

namespace {

// The cast to unsigned lets a pixel be compared with literals such as 0xFF00FF00u, which do not
// fit a signed 32-bit value.
uint32_t px(const BitmapData& b, int32_t x, int32_t y) { return uint32_t(b.getPixel32(x, y)); }

}  // namespace

TEST(Drawables, ShapeDrawsItsGraphicsThroughTheMatrixOnly) {
  auto s = rt::New<Shape>();
  s->get_graphics()->beginFill(0x00FF00);
  s->get_graphics()->drawRect(0, 0, 2, 1);
  s->x = 50;  // its own position is not used by draw
  s->alpha = 0;
  auto b = rt::New<BitmapData>(4, 2, true, 0);
  // The matrix moves by (1, 1), so the 2 x 1 rectangle fills x 1 and 2 of row 1. Had x = 50
  // counted, it would miss the 4-wide target.
  b->draw(s, rt::New<platform::Matrix>(1, 0, 0, 1, 1, 1));
  EXPECT_EQ(px(*b, 0, 1), 0u);
  EXPECT_EQ(px(*b, 1, 1), 0xFF00FF00u);
  EXPECT_EQ(px(*b, 2, 1), 0xFF00FF00u);
  EXPECT_EQ(px(*b, 3, 1), 0u);
  EXPECT_EQ(s->get_width(), 2);
}

TEST(Drawables, BitmapSizeScalesAndDrawUsesTheCallersMatrix) {
  auto data = rt::New<BitmapData>(4, 2, true, int32_t(0xFF112233));
  auto bmp = rt::New<Bitmap>(data);
  // Setting a size sets the scale against the data's 4 x 2: 8 / 4 = 2 and 1 / 2 = 0.5.
  bmp->set_width(8);
  bmp->set_height(1);
  EXPECT_EQ(bmp->scaleX, 2);
  EXPECT_EQ(bmp->scaleY, 0.5);
  EXPECT_EQ(bmp->get_width(), 8);
  auto target = rt::New<BitmapData>(8, 4, true, 0);
  target->draw(bmp);  // scale left out: 4 x 2
  EXPECT_EQ(px(*target, 3, 1), 0xFF112233u);
  EXPECT_EQ(px(*target, 4, 0), 0u);
  EXPECT_EQ(px(*target, 0, 2), 0u);
  // Scaled by 2 both ways, 4 x 2 covers 8 x 4, so the far corner (7, 3) is filled.
  target->draw(bmp, rt::New<platform::Matrix>(bmp->scaleX, 0, 0, 2, 0, 0));
  EXPECT_EQ(px(*target, 7, 3), 0xFF112233u);
}

TEST(Drawables, SpriteDrawsGraphicsThenChildrenUnderTheirTransforms) {
  auto sprite = rt::New<Sprite>();
  sprite->get_graphics()->beginFill(0xFF0000);
  sprite->get_graphics()->drawRect(0, 0, 4, 1);
  auto child = rt::New<Bitmap>(rt::New<BitmapData>(1, 1, true, int32_t(0xFF0000FF)));
  child->x = 2;
  child->alpha = 0.5;
  sprite->addChild(child);
  // -1 is opaque white; were the hidden child drawn, pixel 0 would be white and not red.
  auto hidden = rt::New<Bitmap>(rt::New<BitmapData>(1, 1, true, -1));
  hidden->visible = false;
  sprite->addChild(hidden);
  sprite->alpha = 0.1;  // the sprite's own alpha is left out
  auto target = rt::New<BitmapData>(4, 1, true, 0);
  target->draw(sprite);
  EXPECT_EQ(px(*target, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(px(*target, 2, 0), 0xFF80007Fu);  // blue at alpha 127 (0.5 truncated) over red
  EXPECT_EQ(px(*target, 3, 0), 0xFFFF0000u);
  auto bounds = sprite->getBounds(sprite);
  EXPECT_EQ(bounds->width, 4);
}

TEST(Drawables, ReachableByName) {
  // The classes are looked up by name below, so both boot calls come first.
  platform::bootBitmap();
  platform::bootDisplay();
  rt::Value s = rt::createInstance(rt::resolveClass("stagekit.display.Sprite"), {});
  rt::Value g = rt::getProperty(s, "graphics");
  ASSERT_TRUE(g.as<platform::Graphics>());
  // A second read must give the same Graphics, not a new one.
  EXPECT_EQ(rt::getProperty(s, "graphics"), g);
  rt::Value data = rt::createInstance(rt::resolveClass("stagekit.display.BitmapData"),
                                      std::vector<rt::Value>{rt::Value(3), rt::Value(2)});
  rt::Value b = rt::createInstance(rt::resolveClass("stagekit.display.Bitmap"), std::vector<rt::Value>{data});
  EXPECT_EQ(rt::getProperty(b, "width").asNumber(), 3);
  EXPECT_EQ(rt::field(b, "pixelSnapping").asString(), "auto");
}

TEST(Drawables, DisposedBitmapDataStillShownByABitmapDrawsNothing) {
  auto data = rt::New<BitmapData>(4, 2, true, int32_t(0xFF112233));
  auto bmp = rt::New<Bitmap>(data);
  bmp->set_width(8);
  auto holder = rt::New<Sprite>();
  holder->addChild(bmp);
  data->dispose();
  // The Bitmap keeps its data and its size; the pixels are gone.
  EXPECT_EQ(bmp->bitmapData.get(), data.get());
  EXPECT_EQ(bmp->get_width(), 8);
  EXPECT_EQ(bmp->get_height(), 2);
  // The fill is not zero, so even a draw that wrote clear pixels would show.
  auto target = rt::New<BitmapData>(8, 2, true, int32_t(0x01020304));
  target->draw(holder);
  target->draw(bmp);
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(px(*target, x, 0), 0x01020304u) << x;
  // Copies from it, and clones of it, hold nothing either.
  auto c = data->clone();
  EXPECT_TRUE(c->disposed());
  EXPECT_EQ(c->getPixel32(0, 0), 0);
  data->dispose();
}

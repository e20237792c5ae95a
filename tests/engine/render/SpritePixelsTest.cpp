// Sprite pixels on small hand-made bitmaps: the pixel test under a point,
// stamping on both paths, loading a bitmap as pixels, colour replacement,
// frame pixels, pre-rotated sheets and the gradient sprites.
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxSprite.h"
#include "engine/util/GxGradient.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "tests/engine/math/access/GxPointAccess.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/access/GxSpriteAccess.h"

using gxtest::PointAccess;

using gx::GxSprite;
using gxtest::SpriteAccess;
using platform::BitmapData;
using rt::Ref;
using rt::Value;

namespace {

constexpr int32_t kClear = 0x00000000;
constexpr int32_t kRed = int32_t(0xFFFF0000);
constexpr int32_t kGreen = int32_t(0xFF00FF00);
constexpr int32_t kBlue = int32_t(0xFF0000FF);
constexpr int32_t kWhite = int32_t(0xFFFFFFFF);
constexpr int32_t kBlack = int32_t(0xFF000000);

Ref<BitmapData> filled(int32_t w, int32_t h, int32_t color) { return rt::New<BitmapData>(w, h, true, color); }

// Row by row.
Ref<BitmapData> fromRows(int32_t w, const std::vector<int32_t>& px) {
  auto b = filled(w, int32_t(px.size()) / w, kClear);
  for (size_t i = 0; i < px.size(); ++i) b->setPixel32(int32_t(i) % w, int32_t(i) / w, px[i]);
  return b;
}

std::vector<int32_t> rowsOf(const Ref<BitmapData>& b) {
  std::vector<int32_t> out;
  for (int32_t y = 0; y < b->get_height(); ++y)
    for (int32_t x = 0; x < b->get_width(); ++x) out.push_back(b->getPixel32(x, y));
  return out;
}

class SpritePixels : public gxtest::RenderTest {
 protected:
  Ref<GxSprite> withPixels(const Ref<BitmapData>& b, double x = 0, double y = 0) {
    auto s = rt::New<GxSprite>(x, y);
    s->set_pixels(b);
    return s;
  }
  // A 4 x 4 image: transparent left column, opaque red elsewhere.
  Ref<BitmapData> fourByFour() {
    auto b = filled(4, 4, kRed);
    for (int32_t y = 0; y < 4; ++y) b->setPixel32(0, y, kClear);
    return b;
  }
};

}  // namespace

// The pixel operations' scratch (and an object's bounding-box rectangle) is
// made at its first use, yet by name reads as it would had it been made with
// the sprite: there on a made sprite in both modes, sized from the frame
// and the graphic shown, and gone after destroy.
TEST_F(SpritePixels, ScratchReadsByNameAsMadeWithTheSprite) {
  struct Case {
    const char* name;
    double width, height;  // -1: a point at (0, 0)
  };
  const Case cases[] = {
      {"_flashPoint", -1, -1}, {"_flashPointZero", -1, -1}, {"_flashRect", 3, 2}, {"_flashRect2", 3, 2}, {"_rect", 0, 0},
  };
  for (const bool plain : {true, false}) {
    auto s = withPixels(filled(3, 2, kRed));
    const Value v(s);
    for (const Case& c : cases) {
      const Value got = plain ? rt::field(v, c.name) : rt::getProperty(v, c.name);
      ASSERT_FALSE(got.isNull()) << c.name << (plain ? " (plain)" : "");
      EXPECT_EQ(rt::field(v, c.name).asObject(), got.asObject()) << c.name << ": one object, read again";
      if (c.width < 0) {
        EXPECT_EQ(rt::field(got, "x").asNumber(), 0) << c.name;
        EXPECT_EQ(rt::field(got, "y").asNumber(), 0) << c.name;
      } else {
        EXPECT_EQ(rt::field(got, "width").asNumber(), c.width) << c.name;
        EXPECT_EQ(rt::field(got, "height").asNumber(), c.height) << c.name;
      }
    }
    // A written rectangle is what the slot holds from then on.
    auto mine = rt::New<platform::Rectangle>(0, 0, 1, 1);
    rt::setField(v, "_flashRect", Value(mine));
    EXPECT_EQ(rt::field(v, "_flashRect").asObject(), mine.get());
    s->destroy();
    for (const Case& c : cases) EXPECT_TRUE(rt::field(v, c.name).isNull()) << c.name << " after destroy";
  }
}

TEST_F(SpritePixels, PixelsOverlapPointReadsTheFrameUnderThePoint) {
  auto s = withPixels(fourByFour(), 10, 20);
  struct Case {
    double px, py;
    double alpha;
    int32_t mask;
    bool hit;
    const char* what;
  };
  for (Case c : {Case{10.5, 20.5, 1, 255, false, "transparent pixel"},
                 Case{11.5, 21.5, 1, 255, true, "opaque pixel"},
                 Case{13.9, 23.9, 1, 255, true, "last pixel"},
                 // The painted frame carries the alpha too, so 0.5 counts twice:
                 // alpha byte 127 x 0.5 = 63.5.
                 Case{11.5, 21.5, 0.5, 255, false, "half alpha, full mask"},
                 Case{11.5, 21.5, 0.5, 127, false, "half alpha, mask 127"},
                 Case{11.5, 21.5, 0.5, 63, true, "half alpha, mask 63"},
                 // The far edges pass the bounds test and read outside: transparent.
                 Case{14, 21.5, 1, 1, false, "right edge"},
                 Case{11.5, 24, 1, 1, false, "bottom edge"},
                 Case{14, 24, 1, 0, true, "far corner, mask 0"},
                 Case{14.01, 21.5, 1, 0, false, "past the right edge"},
                 Case{9.99, 21.5, 1, 0, false, "left of the frame"}}) {
    s->set_alpha(c.alpha);
    EXPECT_EQ(s->pixelsOverlapPoint(gx::GxPoint::get(c.px, c.py), c.mask), c.hit) << c.what;
  }
  // The camera's scroll and the offset move the frame on screen.
  gx::GxG::camera->scroll->set(5, 0);
  s->offset->set(0, 2);
  s->set_alpha(1);
  EXPECT_TRUE(s->pixelsOverlapPoint(gx::GxPoint::get(11.5, 21.5)));  // local (1.5, 3.5)
  EXPECT_FALSE(s->pixelsOverlapPoint(gx::GxPoint::get(11.5, 22.5)));
  // A weak point is given back to its pool.
  auto weak = gx::GxPoint::weak(11.5, 21.5);
  s->pixelsOverlapPoint(weak);
  EXPECT_TRUE(PointAccess::_inPool(*weak));
  EXPECT_FALSE(s->pixelsOverlapPoint(nullptr));
}

TEST_F(SpritePixels, StampCopiesOrDrawsTheBrushIntoTheSharedGraphic) {
  // Brush: green, clear / white, black.
  auto brushPixels = fromRows(2, {kGreen, kClear, kWhite, kBlack});
  const int32_t B = kBlue;
  const std::vector<int32_t> straight = {B, B, B, B,  //
                                         B, kGreen, B, B,  //
                                         B, kWhite, kBlack, B,  //
                                         B, B, B, B};
  // Scaled twice about its centre (origin (1, 1)), the brush covers (0..3, 0..3).
  const std::vector<int32_t> scaled = {kGreen, kGreen, B, B,  //
                                       kGreen, kGreen, B, B,  //
                                       kWhite, kWhite, kBlack, kBlack,  //
                                       kWhite, kWhite, kBlack, kBlack};
  struct Case {
    bool pixelPerfect;
    double targetScale;
    double brushScale;
    const std::vector<int32_t>* expected;
    const char* what;
  };
  for (Case c : {Case{true, 1, 1, &straight, "straight copy"}, Case{false, 1, 1, &straight, "matrix path"},
                 // The straight copy is chosen by the target's own settings...
                 Case{true, 1, 2, &straight, "copy ignores the brush's scale"},
                 Case{false, 1, 2, &scaled, "matrix uses the brush's scale"},
                 // ...so a scaled target takes the matrix path.
                 Case{true, 2, 2, &scaled, "scaled target"}}) {
    gx::GxG::bitmap->clearCache();
    auto target = withPixels(filled(4, 4, kBlue));
    if (c.pixelPerfect) target->pixelPerfectRender = true;
    target->scale->set(c.targetScale, c.targetScale);
    auto brush = withPixels(brushPixels);
    brush->scale->set(c.brushScale, c.brushScale);
    // A second sprite of the same graphic sees the change.
    auto other = withPixels(target->get_pixels());
    ASSERT_EQ(other->graphic, target->graphic);
    target->stamp(brush, 1, 1);
    EXPECT_EQ(rowsOf(target->get_pixels()), *c.expected) << c.what;
    other->drawFrame();
    EXPECT_EQ(rowsOf(other->framePixels), *c.expected) << c.what;
    EXPECT_EQ(SpriteAccess::_flashRect2(*target)->width, 4);
  }
}

TEST_F(SpritePixels, StampWithoutGraphicsRaises) {
  auto brush = withPixels(filled(2, 2, kRed));
  auto empty = rt::New<GxSprite>();
  const std::string text = "Cannot stamp to or from a GxSprite with no graphics.";
  try {
    empty->stamp(brush);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.what(), text);
  }
  // A source with nothing loaded (no placeholder image here either).
  auto target = withPixels(filled(2, 2, kRed));
  try {
    target->stamp(rt::New<GxSprite>());
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.what(), text);
  }
  // By name, with the defaults.
  const Value args[] = {Value(brush)};
  EXPECT_THROW(rt::callMethod(Value(empty), "stamp", args), rt::Error);
}

TEST_F(SpritePixels, SettingPixelsReusesTheCachedGraphic) {
  auto bitmap = fourByFour();
  auto s = withPixels(bitmap);
  Ref<gx::GxGraphic> first = s->graphic;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->key.value_or("").rfind("pixels", 0), 0u) << first->key.value_or("");
  EXPECT_EQ(s->get_pixels(), bitmap);
  EXPECT_EQ(s->frameWidth, 4);
  EXPECT_EQ(s->numFrames, 1);
  s->set_pixels(bitmap);
  EXPECT_EQ(s->graphic, first);
  EXPECT_EQ(first->get_useCount(), 1);
  // By name (property access), from another sprite.
  auto t = rt::New<GxSprite>();
  rt::setProperty(Value(t), "pixels", Value(bitmap));
  EXPECT_EQ(t->graphic, first);
  EXPECT_EQ(first->get_useCount(), 2);
  EXPECT_EQ(rt::getProperty(Value(t), "pixels").as<BitmapData>(), bitmap.get());
  EXPECT_TRUE(rt::getProperty(Value(rt::New<GxSprite>()), "pixels").isNull());
}

TEST_F(SpritePixels, ReplaceColorChangesTheSharedBitmap) {
  auto s = withPixels(fourByFour());
  s->updateFramePixels();
  ASSERT_FALSE(s->dirty);
  EXPECT_TRUE(s->replaceColor(gx::GxColor(kGreen), gx::GxColor(kWhite)).isNull());
  EXPECT_FALSE(s->dirty);
  Value positions = s->replaceColor(gx::GxColor(kClear), gx::GxColor(kBlack), true);
  ASSERT_TRUE(positions.as<rt::Array>());
  EXPECT_EQ(positions.as<rt::Array>()->items.size(), 4u);
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(s->get_pixels()->getPixel32(0, 3), kBlack);
  EXPECT_TRUE(rt::New<GxSprite>()->replaceColor(gx::GxColor(0), gx::GxColor(1)).isNull());
}

TEST_F(SpritePixels, FramePixelsPaintTheCurrentFrameWithFlipsAndColour) {
  // Two 2 x 1 frames side by side: (red, green) and (blue, white).
  gx::GxG::bitmap->add(Value(fromRows(4, {kRed, kGreen, kBlue, kWhite})), false, std::string("pair"));
  auto s = rt::New<GxSprite>();
  s->loadGraphic(Value("pair"), true, 2, 1);
  ASSERT_EQ(s->numFrames, 2);
  EXPECT_EQ(rowsOf(s->updateFramePixels()), (std::vector<int32_t>{kRed, kGreen}));
  // drawFrame repaints in tile mode even when nothing is dirty.
  s->framePixels->setPixel32(0, 0, kClear);
  ASSERT_FALSE(s->dirty);
  s->drawFrame();
  EXPECT_EQ(rowsOf(s->framePixels), (std::vector<int32_t>{kRed, kGreen}));
  s->set_flipX(true);
  EXPECT_EQ(rowsOf(s->updateFramePixels()), (std::vector<int32_t>{kGreen, kRed}));
  s->set_flipX(false);
  s->set_alpha(0.5);
  EXPECT_EQ(uint32_t(s->updateFramePixels()->getPixel32(0, 0)) >> 24, 127u);
  s->set_alpha(1);

  // With frame pixels in use the camera draws a graphic over the painted
  // pixels, and a new frame is painted into a live bitmap.
  s->set_useFramePixels(true);
  ASSERT_TRUE(SpriteAccess::_frameGraphic(*s));
  EXPECT_EQ(SpriteAccess::_frame(*s)->parent, SpriteAccess::_frameGraphic(*s).get());
  EXPECT_EQ(SpriteAccess::_frameGraphic(*s)->bitmap, s->framePixels);
  s->set_frame(s->frames->frames[1]);
  EXPECT_FALSE(SpriteAccess::_frameGraphic(*s));
  EXPECT_EQ(rowsOf(s->updateFramePixels()), (std::vector<int32_t>{kBlue, kWhite}));
  ASSERT_TRUE(SpriteAccess::_frameGraphic(*s));
  EXPECT_FALSE(SpriteAccess::_frameGraphic(*s)->bitmap->disposed());
  // Turning it off draws the frame of the image again.
  s->set_useFramePixels(false);
  EXPECT_FALSE(SpriteAccess::_frameGraphic(*s));
  EXPECT_EQ(SpriteAccess::_frame(*s)->parent, s->graphic.get());
}

TEST_F(SpritePixels, LoadRotatedGraphicBuildsOneSheetPerSettings) {
  // A 30 x 10 strip of three squares: red, green, blue.
  auto strip = filled(30, 10, kRed);
  strip->fillRect(rt::New<platform::Rectangle>(10, 0, 10, 10), kGreen);
  strip->fillRect(rt::New<platform::Rectangle>(20, 0, 10, 10), kBlue);
  gx::GxG::bitmap->add(Value(strip), false, std::string("strip"));
  gx::GxG::bitmap->add(Value(filled(20, 40, kRed)), false, std::string("tall"));

  struct Case {
    const char* source;
    int32_t rotations, frame;
    bool pad;
    std::string key;
    int32_t cell, numFrames;
    double baked, width, height;
  };
  for (const Case& c : {Case{"strip", 4, 4, true, "strip:1:4:true", 15, 4, 90, 10, 10},
                        Case{"strip", 4, 1, false, "strip:1:4:false", 10, 4, 90, 10, 10},
                        Case{"tall", 8, -1, true, "tall:8:true", 60, 8, 45, 20, 40},
                        // No rotations work as one, as the sheet builder counts them.
                        Case{"tall", 0, -1, false, "tall:1:false", 40, 1, 360, 40, 40}}) {
    auto s = rt::New<GxSprite>();
    EXPECT_EQ(s->loadRotatedGraphic(Value(c.source), c.rotations, c.frame, false, c.pad), s.get());
    ASSERT_TRUE(s->graphic) << c.key;
    EXPECT_EQ(s->graphic->key, c.key);
    EXPECT_EQ(s->frameWidth, c.cell) << c.key;
    EXPECT_EQ(s->frameHeight, c.cell) << c.key;
    EXPECT_EQ(s->numFrames, c.numFrames) << c.key;
    EXPECT_EQ(s->bakedRotationAngle, c.baked) << c.key;
    EXPECT_EQ(s->width, c.width) << c.key;
    EXPECT_EQ(s->height, c.height) << c.key;
    s->set_angle(100);  // picks a frame without raising
    EXPECT_LT(s->animation->frameIndex, c.numFrames) << c.key;
    s->destroy();
  }

  // Square 1 (green) sits unturned in the centre of the first cell.
  auto a = rt::New<GxSprite>();
  a->loadRotatedGraphic(Value("strip"), 4, 4, false, true);
  EXPECT_EQ(a->get_pixels()->getPixel32(7, 7), kGreen);
  EXPECT_EQ(a->get_pixels()->getPixel32(0, 0), kClear);  // padding
  EXPECT_EQ(a->offset->x, 2.5);                           // the hitbox centred in the cell
  // The angle now picks the turned frame instead of turning the matrix.
  a->set_angle(90);
  EXPECT_EQ(a->animation->frameIndex, 1);

  // The same settings share one sheet; another pad makes another.
  auto b = rt::New<GxSprite>();
  b->loadRotatedGraphic(Value("strip"), 4, 1, false, true);
  EXPECT_EQ(b->graphic, a->graphic);
  EXPECT_EQ(a->graphic->get_useCount(), 2);
  auto c = rt::New<GxSprite>();
  c->loadRotatedGraphic(Value("strip"), 4, 1, false, false);
  EXPECT_NE(c->graphic, a->graphic);

  // Nothing to pick from an image narrower than tall, nothing from a source
  // the cache cannot load: the sprite is left as it was.
  for (const char* source : {"tall", "missing"}) {
    auto n = rt::New<GxSprite>();
    EXPECT_EQ(n->loadRotatedGraphic(Value(source), 4, 0), n.get()) << source;
    EXPECT_FALSE(n->graphic) << source;
    EXPECT_EQ(n->numFrames, 0) << source;
    EXPECT_EQ(n->bakedRotationAngle, 0) << source;
  }
}

TEST_F(SpritePixels, LoadRotatedFrameCachesTheFrameByName) {
  gx::GxG::bitmap->add(Value(fromRows(4, {kRed, kGreen, kBlue, kWhite})), false, std::string("pair"));
  auto sheet = rt::New<GxSprite>();
  sheet->loadGraphic(Value("pair"), true, 2, 1);
  Ref<gx::GxFrame> second = sheet->frames->frames[1];
  auto s = rt::New<GxSprite>();
  s->loadRotatedFrame(second, 2);
  // Unnamed tile frames are keyed by their rectangle.
  const std::string frameKey = "pair:" + second->frame->toString();
  ASSERT_TRUE(gx::GxG::bitmap->get(frameKey));
  EXPECT_EQ(rowsOf(gx::GxG::bitmap->get(frameKey)->bitmap), (std::vector<int32_t>{kBlue, kWhite}));
  EXPECT_EQ(s->graphic->key, frameKey + ":2:false");
  EXPECT_EQ(s->bakedRotationAngle, 180);
  auto t = rt::New<GxSprite>();
  t->loadRotatedFrame(second, 2);
  EXPECT_EQ(t->graphic, s->graphic);
}

TEST_F(SpritePixels, GradientSpritesUsePixelsAndStamp) {
  const gx::GxGradient::Colors colors = {kRed, kBlue};
  auto g = gx::GxGradient::createGradientGxSprite(3, 4, colors);
  ASSERT_TRUE(g->graphic);
  EXPECT_EQ(rowsOf(g->get_pixels()), rowsOf(gx::GxGradient::createGradientBitmapData(3, 4, colors)));
  g->destroy();

  // The overlay is cut to the target's size and leaves no graphic behind.
  auto target = withPixels(filled(4, 4, kGreen));
  target->pixelPerfectRender = true;
  const size_t cached = gx::GxG::bitmap->size();
  EXPECT_EQ(gx::GxGradient::overlayGradientOnGxSprite(target, 10, 2, {kWhite}, 1, 1), target);
  EXPECT_EQ(gx::GxG::bitmap->size(), cached);
  EXPECT_EQ(rowsOf(target->get_pixels()), (std::vector<int32_t>{kGreen, kGreen, kGreen, kGreen,  //
                                                                kGreen, kWhite, kWhite, kWhite,  //
                                                                kGreen, kWhite, kWhite, kWhite,  //
                                                                kGreen, kGreen, kGreen, kGreen}));
  // By name, like a script would.
  Value fn = rt::getStatic(rt::resolveClass("gx.util.GxGradient"), "createGradientGxSprite");
  Ref<rt::Array> list = rt::New<rt::Array>();
  list->items = {Value(kRed)};
  Value made = rt::call(fn, {Value(2), Value(2), Value(list)});
  ASSERT_TRUE(made.as<GxSprite>());
  EXPECT_EQ(made.as<GxSprite>()->frameWidth, 2);

  auto empty = rt::New<GxSprite>();
  EXPECT_THROW(gx::GxGradient::overlayGradientOnGxSprite(empty, 2, 2, colors), rt::Error);
  EXPECT_EQ(gx::GxG::bitmap->size(), cached + 1);  // only the sprite made by name
}

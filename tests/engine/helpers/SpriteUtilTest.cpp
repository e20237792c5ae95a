// The sprite drawing helpers: the shared canvas rendered into a sprite's
// pixels (structure only, never antialiasing bit for bit), the option
// records completed in place, fill, alpha masks, placement and fades.
#include <cmath>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/helpers/GxSpriteUtil.h"
#include "engine/render/GxObject.h"
#include "runtime/Reflect.h"
#include "tests/engine/helpers/HelpersFixture.h"

using gx::GxG;
using gx::GxObject;
using gx::GxPoint;
using gx::GxSprite;
using gx::GxSpriteUtil;
using rt::Ref;
using rt::Value;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

class SpriteUtil : public gxtest::HelpersTest {
 protected:
  // Every pixel of the sprite's bitmap, row by row.
  static std::vector<uint32_t> snapshot(const Ref<GxSprite>& s) {
    // Values are copied out because a helper may draw into the same bitmap, and a bitmap compared
    // with itself would show no change.
    std::vector<uint32_t> out;
    auto b = s->get_pixels();
    for (int32_t y = 0; y < b->get_height(); ++y)
      for (int32_t x = 0; x < b->get_width(); ++x) out.push_back(uint32_t(b->getPixel32(x, y)));
    return out;
  }
};

TEST_F(SpriteUtil, CircleDefaultsFillTheFrameCentredCircleInWhite) {
  auto s = spriteOf(40, 20, 0);
  s->dirty = false;
  EXPECT_EQ(GxSpriteUtil::drawCircle(s), s);
  // The defaults put the centre at (20, 10) with a radius of 10, half the shorter side. Distances
  // are measured from pixel centres, so row 1 counts as 1.5.
  EXPECT_EQ(pixel(s, 20, 10), kWhite);
  EXPECT_EQ(pixel(s, 20, 1), kWhite);   // 8.5 from the centre: inside radius 10
  EXPECT_EQ(pixel(s, 5, 10), 0u);        // 14.5 along x: outside
  EXPECT_EQ(pixel(s, 0, 0), 0u);
  EXPECT_EQ(pixel(s, 39, 19), 0u);
  EXPECT_TRUE(s->dirty);

  // A radius below 1 is the default one.
  auto small = spriteOf(40, 20, 0);
  GxSpriteUtil::drawCircle(small, -1, -1, 0.5);
  // This pixel is 8.5 away from the centre, so it is white only if 0.5 was replaced by the default
  // radius.
  EXPECT_EQ(pixel(small, 20, 1), kWhite);
  // Only the -1 coordinate is replaced: centre (20, 5), radius 3.
  auto high = spriteOf(40, 20, 0);
  GxSpriteUtil::drawCircle(high, -1, 5, 3);
  EXPECT_EQ(pixel(high, 20, 5), kWhite);
  // Radius 3 around y 5 ends at 8. Had the given y been replaced as well, the circle would be
  // centred on this pixel.
  EXPECT_EQ(pixel(high, 20, 10), 0u);
}

TEST_F(SpriteUtil, LineStylesAreCompletedInTheCallersRecord) {
  auto s = spriteOf(40, 20, 0);
  auto style = rt::newRecord();
  style->set("color", Value(int32_t(0xFF00FF00u)));
  // With y at 5.5 a line one pixel thick covers row 5 exactly, from 5 to 6, and is not split over
  // two rows.
  GxSpriteUtil::drawLine(s, 0, 5.5, 40, 5.5, style);
  // Missing keys are written into the record that was passed in, while the colour the caller set
  // is kept.
  EXPECT_EQ(style->get("thickness").asNumber(), 1);
  EXPECT_FALSE(style->get("pixelHinting").asBool());
  EXPECT_TRUE(style->has("pixelHinting"));
  EXPECT_EQ(style->get("miterLimit").asNumber(), 3);
  // Alpha is masked off, so the check is on the colour alone and antialiasing cannot upset it.
  EXPECT_EQ(pixel(s, 20, 5) & 0xFFFFFFu, 0x00FF00u);

  // No record: a one-pixel white line.
  auto plain = spriteOf(40, 20, 0);
  GxSpriteUtil::drawLine(plain, 0, 10.5, 40, 10.5);
  EXPECT_EQ(pixel(plain, 20, 10) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_GE(alpha(plain, 20, 10), 250u);
  EXPECT_EQ(alpha(plain, 20, 8), 0u);
  EXPECT_EQ(alpha(plain, 20, 12), 0u);

  // setLineStyle draws black without writing it back; a null record is nothing.
  auto outline = rt::newRecord();
  GxSpriteUtil::setLineStyle(outline);
  // Thickness is completed in the record but colour is not, so a caller can still tell that none
  // was given.
  EXPECT_FALSE(outline->has("color"));
  EXPECT_EQ(outline->get("thickness").asNumber(), 1);
  GxSpriteUtil::setLineStyle(nullptr);
  // The draw options get smoothing off.
  auto options = rt::newRecord();
  GxSpriteUtil::drawRect(s, 0, 0, 1, 1, gx::GxColor::WHITE, nullptr, options);
  EXPECT_TRUE(options->has("smoothing"));
  EXPECT_FALSE(options->get("smoothing").asBool());
}

TEST_F(SpriteUtil, TransparentRectChangesNoPixelButMarksDirty) {
  auto s = spriteOf(20, 20, 0x80FF0000u);
  const std::vector<uint32_t> before = snapshot(s);
  s->dirty = false;
  GxSpriteUtil::drawRect(s, 2, 2, 10, 10, gx::GxColor::TRANSPARENT);
  EXPECT_EQ(snapshot(s), before);
  // The sprite is marked dirty even though nothing was painted, so callers can't take the flag as
  // proof of a change.
  EXPECT_TRUE(s->dirty);
  // A fill of any other colour paints it.
  GxSpriteUtil::drawRect(s, 2, 2, 10, 10, gx::GxColor(int32_t(0xFF0000FFu)));
  // The rectangle spans 2 to 12 on both axes: (5, 5) is inside and takes the new colour, (15, 15)
  // keeps the old one.
  EXPECT_EQ(pixel(s, 5, 5), 0xFF0000FFu);
  EXPECT_EQ(pixel(s, 15, 15), 0x80FF0000u);
}

TEST_F(SpriteUtil, PolygonKeepsItsVerticesAndTriangleCoversItsInside) {
  auto s = spriteOf(40, 20, 0);
  auto p0 = GxPoint::get(0, 0), p1 = GxPoint::get(20, 0), p2 = GxPoint::get(20, 20);
  auto vertices = rt::newArray({Value(p0), Value(p1), Value(p2)});
  GxSpriteUtil::drawPolygon(s, vertices);
  // The array must come back with the same point objects in the same order; a draw that removed
  // the first vertex to start from it would fail here.
  ASSERT_EQ(vertices->length(), 3);
  EXPECT_EQ(vertices->get(0).as<GxPoint>(), p0.get());
  EXPECT_EQ(vertices->get(1).as<GxPoint>(), p1.get());
  EXPECT_EQ(vertices->get(2).as<GxPoint>(), p2.get());
  EXPECT_EQ(pixel(s, 17, 5), kWhite);  // inside the filled corner triangle
  // The slanted side is the line y = x. (17, 5) lies above it, inside the triangle, and (5, 17)
  // lies below it.
  EXPECT_EQ(pixel(s, 5, 17), 0u);
  // An empty array still clears and renders the canvas.
  auto none = rt::newArray();
  s->dirty = false;
  GxSpriteUtil::drawPolygon(s, none);
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(none->length(), 0);

  // drawTriangle: apex at (x + h/2, y), base along y + h.
  auto t = spriteOf(40, 20, 0);
  GxSpriteUtil::drawTriangle(t, 0, 0, 20);
  // The apex is at (10, 0), so this pixel is straight below it, while the two top corners beside
  // the apex stay empty.
  EXPECT_EQ(pixel(t, 10, 15), kWhite);
  EXPECT_EQ(pixel(t, 0, 0), 0u);
  EXPECT_EQ(pixel(t, 19, 0), 0u);
}

TEST_F(SpriteUtil, SpritesWithoutPixelsAreReturnedUntouched) {
  auto empty = rt::New<GxSprite>();
  auto destroyed = spriteOf(4, 4, kWhite);
  destroyed->destroy();
  // Pixels can be lacking in two ways: the sprite never had a graphic, or it was destroyed. Each
  // helper must return the sprite and must not create a bitmap for it.
  for (const Ref<GxSprite>& s : {empty, destroyed}) {
    EXPECT_EQ(GxSpriteUtil::drawCircle(s), s);
    EXPECT_EQ(GxSpriteUtil::drawRect(s, 0, 0, 2, 2), s);
    EXPECT_EQ(GxSpriteUtil::fill(s, gx::GxColor::WHITE), s);
    EXPECT_FALSE(s->get_pixels());
  }
  auto output = spriteOf(4, 4, 0);
  auto before = output->get_pixels();
  // The source has no pixels, so the call hands back the output with its old bitmap still in
  // place.
  EXPECT_EQ(GxSpriteUtil::alphaMaskGxSprite(empty, output, output), output);
  EXPECT_EQ(output->get_pixels(), before);
}

TEST_F(SpriteUtil, FillMarksDirtyOnlyWhenPixelsAreNotTheFramePixels) {
  auto s = spriteOf(8, 8, 0);
  s->dirty = false;
  GxSpriteUtil::fill(s, gx::GxColor(int32_t(0xFF123456u)));
  EXPECT_EQ(pixel(s, 7, 7), 0xFF123456u);
  // The frame is drawn from a separate bitmap here, so the fill stays unseen until the sprite is
  // marked dirty.
  EXPECT_NE(s->get_pixels(), s->framePixels);
  EXPECT_TRUE(s->dirty);
  // Once both names refer to one bitmap, the fill changes the drawn pixels directly and the flag
  // stays off.
  s->framePixels = s->get_pixels();
  s->dirty = false;
  GxSpriteUtil::fill(s, gx::GxColor::WHITE);
  EXPECT_EQ(pixel(s, 0, 0), kWhite);
  EXPECT_FALSE(s->dirty);
}

TEST_F(SpriteUtil, AlphaMasks) {
  auto output = spriteOf(4, 4, 0);
  auto before = output->get_pixels();
  auto source = rt::New<platform::BitmapData>(4, 4, true, int32_t(0xFFFF0000u));
  auto mask = rt::New<platform::BitmapData>(4, 4, true, int32_t(0x40000000u));
  // A source that can't be found gives null, unlike the sprite version, and leaves the output's
  // bitmap alone.
  EXPECT_FALSE(GxSpriteUtil::alphaMask(output, Value("no/such/image.png"), Value(mask)));
  EXPECT_EQ(output->get_pixels(), before);
  EXPECT_EQ(GxSpriteUtil::alphaMask(output, Value(source), Value(mask)), output);
  // The colour comes from the source and the alpha from the mask: FF0000 with 0x40.
  EXPECT_EQ(pixel(output, 2, 2), 0x40FF0000u);
  EXPECT_EQ(uint32_t(source->getPixel32(2, 2)), 0xFFFF0000u);  // the source is copied, not changed

  // From sprites: the mask's alpha over the hitbox only.
  auto sprite = spriteOf(10, 10, 0xFFFF0000u);
  // This narrows the hitbox to 6 while the bitmap stays 10 wide. Column 5 is the last to take the
  // mask's alpha, and column 6 keeps 0xFF.
  sprite->set_width(6);
  auto maskSprite = spriteOf(10, 10, 0x40FFFFFFu);
  auto out = rt::New<GxSprite>();
  EXPECT_EQ(GxSpriteUtil::alphaMaskGxSprite(sprite, maskSprite, out), out);
  EXPECT_EQ(pixel(out, 5, 3), 0x40FF0000u);
  EXPECT_EQ(pixel(out, 6, 3), 0xFFFF0000u);
  EXPECT_EQ(pixel(sprite, 5, 3), 0xFFFF0000u);
}

TEST_F(SpriteUtil, WrapBoundAndSpaceAgainstTheGameArea) {
  // Wrapping goes by the sprite's middle: -16 + 16 = 0 counts as gone and wraps, while at -15 the
  // middle is at 1 and the sprite stays.
  auto s = spriteOf(32, 32, kWhite, -16, 10);
  GxSpriteUtil::screenWrap(s);
  EXPECT_EQ(s->x, GxG::width);
  s->set_x(-15);
  GxSpriteUtil::screenWrap(s);
  EXPECT_EQ(s->x, -15);
  s->set_x(GxG::width);
  GxSpriteUtil::screenWrap(s, true, false);
  EXPECT_EQ(s->x, GxG::width);  // right not allowed

  struct Row {
    double x, minX, maxX, expected;
  };
  // A maximum of 0 stands for the game's width, so 2000 comes back to 1280 - 32. In the last row 5
  // is first raised to 100, then its right edge of 132 is over 50, which gives 18.
  const Row rows[] = {
      {-50, 0, 0, 0}, {2000, 0, 0, 1280 - 32}, {600, 0, 0, 600},
      {5, 100, 50, 50 - 32},  // min above max: max wins
  };
  for (const Row& r : rows) {
    s->set_x(r.x);
    s->set_y(-5);
    GxSpriteUtil::bound(s, r.minX, r.maxX);
    EXPECT_EQ(s->x, r.expected) << r.x;
    // No vertical limits were passed, yet y is held to the game area too.
    EXPECT_EQ(s->y, 0);
  }

  std::vector<Ref<GxObject>> objects{rt::New<GxObject>(0, 1, 10, 4), rt::New<GxObject>(0, 2, 20, 4),
                                     rt::New<GxObject>(0, 3, 30, 4)};
  auto list = rt::newArray();
  for (auto& o : objects) list->push(Value(o));
  GxSpriteUtil::space(list, 10, 10, 5.0, std::nullopt, true);
  // Each object starts after the one before it, its width included: 10, then 10 + 10 + 5 = 25,
  // then 25 + 20 + 5 = 50.
  EXPECT_EQ(objects[0]->x, 10);
  EXPECT_EQ(objects[1]->x, 10 + 10 + 5);
  EXPECT_EQ(objects[2]->x, 25 + 20 + 5);
  // Without a vertical spacing the start y of 10 is not applied and each object keeps its own y.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(objects[size_t(i)]->y, i + 1);
  // A position callback places instead; an empty list does nothing.
  std::vector<double> placed;
  GxSpriteUtil::space(list, 0, 0, std::nullopt, 2.0, false, rt::fn([&](rt::Args a) {
                        placed.push_back(a[2].asNumber());
                        return Value();
                      }));
  // The callback's third argument is y. Bounds are not counted this time, so the steps are 2 and
  // not 2 plus the height of 4.
  EXPECT_EQ(placed, (std::vector<double>{0, 2, 4}));
  GxSpriteUtil::space(rt::newArray(), 0, 0, 1.0);
}

TEST_F(SpriteUtil, FadeOutTweensAlphaToZeroThenCallsBack) {
  auto s = spriteOf(4, 4, kWhite);
  s->set_alpha(0.8);
  int done = 0;
  EXPECT_EQ(GxSpriteUtil::fadeOut(s, 0.5, rt::fn([&](rt::Args) {
              ++done;
              return Value();
            })),
            s);
  // Time passes only through these calls. Half of the 0.5 seconds takes alpha from 0.8 to 0.4, and
  // the callback must wait for the end.
  tweens->update(0.25);
  EXPECT_NEAR(s->alpha, 0.4, 1e-9);
  EXPECT_EQ(done, 0);
  tweens->update(0.25);
  EXPECT_NEAR(s->alpha, 0, 1e-9);
  EXPECT_EQ(done, 1);
  // fadeIn from a reset alpha.
  GxSpriteUtil::fadeIn(s, 1, true);
  // The reset takes effect at once, before the manager has been stepped.
  EXPECT_EQ(s->alpha, 0);
  tweens->update(1);
  EXPECT_NEAR(s->alpha, 1, 1e-9);
}

TEST_F(SpriteUtil, ReachableByName) {
  Value c = rt::resolveClass("gx.util.GxSpriteUtil");
  ASSERT_FALSE(c.isNull());
  auto s = spriteOf(6, 6, 0);
  const Value args[] = {Value(s), Value(int32_t(0xFF00FF00u))};
  EXPECT_EQ(rt::call(rt::getStaticProperty(c, "fill"), args).as<GxSprite>(), s.get());
  EXPECT_EQ(pixel(s, 3, 3), 0xFF00FF00u);
  // Static fields can be read by name just as methods can.
  EXPECT_TRUE(rt::getStatic(c, "flashGfx").as<platform::Graphics>());
}

}  // namespace

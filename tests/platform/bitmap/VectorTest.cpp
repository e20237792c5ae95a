#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "BitmapTestUtil.h"
#include "platform/bitmap/Boot.h"
#include "platform/bitmap/Graphics.h"
#include "runtime/Reflect.h"

using namespace gxtest;
using platform::Affine;
using platform::BitmapData;
using platform::BlendMode;
using platform::Graphics;

namespace {

void render(const Graphics& g, BitmapData& target, const Affine& m = Affine{}) {
  g.drawInto(target, m, nullptr, BlendMode::NORMAL, target.bounds());
}

}  // namespace

TEST(VectorDrawing, AlignedRectFillsExactlyItsPixels) {
  auto g = rt::New<Graphics>();
  g->beginFill(0xFF0000);
  g->drawRect(1, 1, 2, 2);
  g->endFill();
  auto b = rt::New<BitmapData>(4, 4, true, 0);
  render(*g, *b);
  Grid want(16, 0);
  for (int i : {5, 6, 9, 10}) want[size_t(i)] = 0xFFFF0000;
  EXPECT_EQ(gridOf(*b), want);
}

TEST(VectorDrawing, CircleFillsItsCentreNotTheCorners) {
  auto g = rt::New<Graphics>();
  g->beginFill(0x00FF00, 0.5);
  g->drawCircle(8, 8, 6);
  auto b = rt::New<BitmapData>(16, 16, true, 0);
  render(*g, *b);
  EXPECT_EQ(uint32_t(b->getPixel32(8, 8)), 0x8000FF00u);
  EXPECT_EQ(uint32_t(b->getPixel32(7, 7)), 0x8000FF00u);
  for (auto [x, y] : {std::pair{2, 2}, {13, 13}, {2, 13}, {13, 2}, {0, 0}}) EXPECT_EQ(b->getPixel32(x, y), 0) << x;
}

TEST(VectorDrawing, UncoveredPixelsStayBitExact) {
  auto g = rt::New<Graphics>();
  g->lineStyle(1.5, 0x0000FF, 0.7);
  g->beginFill(0xFF00FF, 0.3);
  g->drawEllipse(2.3, 2.6, 5.1, 3.7);
  auto b = rt::New<BitmapData>(12, 10, true, 0x40102030);
  render(*g, *b, Affine{1.1, 0.2, -0.1, 0.9, 0.4, 0.3});
  int untouched = 0, changed = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      if (uint32_t(b->getPixel32(x, y)) == 0x40102030u) ++untouched;
      else ++changed;
    }
  EXPECT_GT(changed, 10);
  EXPECT_GT(untouched, 40);
  EXPECT_EQ(uint32_t(b->getPixel32(0, 0)), 0x40102030u);
  EXPECT_EQ(uint32_t(b->getPixel32(11, 9)), 0x40102030u);
}

TEST(VectorDrawing, LinearRgbMidpointIsLighter) {
  auto mid = [](platform::InterpolationMethod im) {
    auto box = rt::New<platform::Matrix>();
    box->createGradientBox(256, 1);
    auto g = rt::New<Graphics>();
    g->beginGradientFill(platform::GradientType::LINEAR, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255}, box,
                         platform::SpreadMethod::PAD, im);
    g->drawRect(0, 0, 256, 1);
    auto b = rt::New<BitmapData>(256, 1, true, 0);
    render(*g, *b);
    EXPECT_LT(b->getPixel32(0, 0) & 0xFF, 8);
    EXPECT_GT(b->getPixel32(255, 0) & 0xFF, 247);
    return b->getPixel32(128, 0) & 0xFF;
  };
  int rgb = mid(platform::InterpolationMethod::RGB);
  int lin = mid(platform::InterpolationMethod::LINEAR_RGB);
  EXPECT_NEAR(rgb, 128, 3);
  EXPECT_GT(lin, rgb + 40);  // linear light 0.5 is about 188 in stored values
}

TEST(VectorDrawing, GradientBoxAtAQuarterTurnRunsTopToBottom) {
  auto box = rt::New<platform::Matrix>();
  box->createGradientBox(1, 64, M_PI / 2);
  auto g = rt::New<Graphics>();
  g->beginGradientFill(platform::GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 0}, {0, 255}, box);
  g->drawRect(0, 0, 1, 64);
  auto b = rt::New<BitmapData>(1, 64, true, 0);
  render(*g, *b);
  EXPECT_GT(uint32_t(b->getPixel32(0, 0)) >> 24, 250u);
  EXPECT_GT(uint32_t(b->getPixel32(0, 0)) >> 16 & 0xFF, 245u);
  EXPECT_LT(uint32_t(b->getPixel32(0, 63)) >> 24, 5u);
}

TEST(VectorDrawing, BoundsIncludeHalfTheStroke) {
  auto g = rt::New<Graphics>();
  g->beginFill(0);
  g->drawRect(10, 10, 20, 20);
  EXPECT_EQ(g->getBounds()->toString(), "(x=10, y=10, w=20, h=20)");
  g->clear();
  g->lineStyle(4);
  g->moveTo(0, 0);  // moving alone paints nothing
  g->drawRect(10, 10, 20, 20);
  EXPECT_EQ(g->getBounds()->toString(), "(x=8, y=8, w=24, h=24)");
  g->clear();
  EXPECT_EQ(g->getBounds()->toString(), "(x=0, y=0, w=0, h=0)");
}

// The bounds read between draws are kept up to date as commands arrive; they
// must equal the extent of the whole list interpreted afresh, after every
// command of random drawings that switch fills and line styles, move without
// drawing and clear part way.
TEST(VectorDrawing, BoundsReadBetweenDrawsMatchTheWholeList) {
  std::mt19937 random(7);
  auto coord = [&] { return double(int(random() % 400) - 200) / 4; };
  for (int drawing = 0; drawing < 40; ++drawing) {
    auto g = rt::New<Graphics>();
    for (int step = 0; step < 60; ++step) {
      switch (random() % 12) {
        case 0: g->lineStyle(double(random() % 4)); break;  // 0 is a hairline
        case 1: g->lineStyle(); break;
        case 2: g->beginFill(0x336699); break;
        case 3: g->endFill(); break;
        case 4: g->moveTo(coord(), coord()); break;
        case 5: g->lineTo(coord(), coord()); break;
        case 6: g->curveTo(coord(), coord(), coord(), coord()); break;
        case 7: g->drawRect(coord(), coord(), coord(), coord()); break;
        case 8: g->drawRoundRect(coord(), coord(), coord(), coord(), coord()); break;
        case 9: g->drawEllipse(coord(), coord(), coord(), coord()); break;
        case 10: g->drawCircle(coord(), coord(), coord()); break;
        default:
          if (random() % 8 == 0) g->clear();
          break;
      }
      const platform::gfx::Extent fresh = platform::gfx::extentOf(platform::gfx::interpret(g->commands()), false);
      const platform::gfx::Extent kept = g->extent();
      ASSERT_EQ(kept.empty, fresh.empty) << "drawing " << drawing << " step " << step;
      if (fresh.empty) continue;
      ASSERT_EQ(kept.x0, fresh.x0) << "drawing " << drawing << " step " << step;
      ASSERT_EQ(kept.y0, fresh.y0) << "drawing " << drawing << " step " << step;
      ASSERT_EQ(kept.x1, fresh.x1) << "drawing " << drawing << " step " << step;
      ASSERT_EQ(kept.y1, fresh.y1) << "drawing " << drawing << " step " << step;
    }
  }
}

// A large drawing keeps its last scratch: drawing it again (over its own
// earlier drawing, under a new matrix, after a new command) gives exactly
// what a drawing painted afresh gives.
TEST(VectorDrawing, RedrawsOfAKeptScratchMatchFreshPaints) {
  // Outlined squares overlapping in a column, some fills half transparent:
  // enough paint ops to be kept.
  auto squares = [](Graphics& g, int count) {
    g.lineStyle(1, 0x000000, 1);
    for (int i = 0; i < count; ++i) {
      g.beginFill(i % 3 ? 0x00FF00 : 0xFF0000, i % 4 ? 1.0 : 0.5);
      g.drawRect(1.3 + (i % 5) * 0.7, 2.1 + i * 0.46, 4, 4);
      g.endFill();
    }
  };
  auto kept = rt::New<Graphics>();
  squares(*kept, 60);
  auto got = rt::New<BitmapData>(20, 40, true, 0), want = rt::New<BitmapData>(20, 40, true, 0);
  auto fresh = [&](int count, const Affine& m) {
    auto g = rt::New<Graphics>();
    squares(*g, count);
    render(*g, *want, m);
  };
  const Affine shifted{1, 0, 0, 1, 0.1, 0.02};  // over the same pixels
  for (int round = 0; round < 3; ++round) {
    render(*kept, *got);
    fresh(60, Affine{});
    EXPECT_EQ(gridOf(*got), gridOf(*want)) << round;
  }
  render(*kept, *got, shifted);
  fresh(60, shifted);
  EXPECT_EQ(gridOf(*got), gridOf(*want));
  kept->beginFill(0x0000FF, 0.75);
  kept->drawRect(2.2, 2.2, 3, 3);
  render(*kept, *got, shifted);
  auto more = rt::New<Graphics>();
  squares(*more, 60);
  more->beginFill(0x0000FF, 0.75);
  more->drawRect(2.2, 2.2, 3, 3);
  render(*more, *want, shifted);
  EXPECT_EQ(gridOf(*got), gridOf(*want));
}

// A kept scratch serves the same drawing drawn into a narrower bitmap (a
// sprite's snapshot, then its narrower showing): the pixels are the kept
// ones. Painted afresh, Cairo clips at the narrower edge instead, which can
// move a pixel of the column at the cut by a level where an outline's
// corner crosses it; nowhere else does the picture change. Outlined squares
// of a hit graph, dense and running past the cut, some at fractional
// offsets; the first two layouts are ones where the cut column does differ.
TEST(VectorDrawing, ANarrowerAreaIsServedFromTheKeptScratch) {
  const uint32_t colors[] = {0x00FFFF, 0x00FF00, 0xFF0000, 0x8B0000, 0x580000};
  auto draw = [&](Graphics& g, uint32_t seed) {
    std::mt19937 r(seed);
    auto at = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(r); };
    g.lineStyle(1, 0x000000, 1);
    g.beginFill(0x00FF00);
    g.lineStyle(1, 0x000000, 0.3);
    g.drawRect(at(0, 4), at(10, 30), 70, 1);  // a band across the cut
    g.lineStyle(1, 0x000000, 1);
    g.endFill();
    for (int i = 0; i < 120; ++i) {
      g.beginFill(int32_t(colors[r() % 5]));
      const double size = r() % 2 ? 4 : 2;
      g.drawRect(at(0, 66), at(0, 36), size, size);
      g.endFill();
    }
  };
  struct Layout {
    uint32_t seed;
    double shift;
  };
  std::vector<Layout> layouts = {{1262405467, 0}, {938782179, 0}};
  std::mt19937 rng(11);
  for (int i = 0; i < 150; ++i) layouts.push_back({uint32_t(rng()), i % 2 ? double(rng() % 1000) / 1000 : 0});
  for (size_t n = 0; n < layouts.size(); ++n) {
    const Affine m{1, 0, 0, 1, layouts[n].shift, 0};
    auto kept = rt::New<Graphics>();
    draw(*kept, layouts[n].seed);
    auto wide = rt::New<BitmapData>(72, 48, true, 0), narrow = rt::New<BitmapData>(52, 48, true, 0);
    render(*kept, *wide, m);
    render(*kept, *narrow, m);
    auto fresh = rt::New<Graphics>();
    draw(*fresh, layouts[n].seed);
    auto afresh = rt::New<BitmapData>(52, 48, true, 0);
    render(*fresh, *afresh, m);
    int changed = 0;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 52; ++x) {
        const uint32_t got = uint32_t(narrow->getPixel32(x, y)), painted = uint32_t(afresh->getPixel32(x, y));
        ASSERT_EQ(got, uint32_t(wide->getPixel32(x, y))) << "layout " << n << " at " << x << "," << y;
        if (got == painted) continue;
        ++changed;
        EXPECT_EQ(x, 51) << "layout " << n << " row " << y;
        for (int bits = 0; bits < 32; bits += 8)
          EXPECT_LE(std::abs(int(got >> bits & 0xFF) - int(painted >> bits & 0xFF)), 1) << "layout " << n;
      }
    if (n < 2) {
      EXPECT_GT(changed, 0) << "layout " << n;
    }
  }
}

TEST(VectorDrawing, StrokesAndCurves) {
  auto g = rt::New<Graphics>();
  g->lineStyle(2, 0xFFFFFF, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::NONE);
  g->moveTo(0, 3);
  g->lineTo(8, 3);  // covers rows 2 and 3 exactly
  auto b = rt::New<BitmapData>(8, 6, true, 0);
  render(*g, *b);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(uint32_t(b->getPixel32(x, 2)), 0xFFFFFFFFu) << x;
    EXPECT_EQ(uint32_t(b->getPixel32(x, 3)), 0xFFFFFFFFu) << x;
    EXPECT_EQ(b->getPixel32(x, 1), 0) << x;
  }
  auto c = rt::New<Graphics>();
  c->beginFill(0xFFFFFF);
  c->moveTo(0, 8);
  c->curveTo(4, -8, 8, 8);  // peak at y = 0
  c->endFill();
  auto d = rt::New<BitmapData>(8, 8, true, 0);
  render(*c, *d);
  EXPECT_EQ(uint32_t(d->getPixel32(4, 4)) >> 24, 255u);
  EXPECT_EQ(d->getPixel32(0, 0), 0);
  EXPECT_NEAR(c->getBounds()->y, -8.0 / 3, 1e-9);  // the control hull of the cubic
}

TEST(VectorDrawing, ByNameWithArrays) {
  platform::bootBitmap();
  rt::Value g = rt::createInstance(rt::resolveClass("stagekit.display.Graphics"), {});
  auto arr = [](std::vector<rt::Value> v) { return rt::Value(rt::newArray(std::move(v))); };
  rt::callMethod(g, "beginGradientFill",
                 std::vector<rt::Value>{rt::Value(), arr({rt::Value(0xFF0000)}), arr({rt::Value(1)}),
                                        arr({rt::Value(0), rt::Value(255)})});
  rt::callMethod(g, "drawRect", std::vector<rt::Value>{rt::Value(0), rt::Value(0), rt::Value(2), rt::Value(2)});
  auto b = rt::New<BitmapData>(2, 2, true, 0);
  render(*g.as<Graphics>(), *b);
  EXPECT_EQ(gridOf(*b), Grid(4, 0xFFFF0000));  // one colour: drawn flat
}

// The progress bar in tile mode: its cached pictures, range and value rules,
// the geometry of the filled part for every direction, callbacks and the
// parent it follows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/ui/Boot.h"
#include "engine/ui/GxBar.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/access/GxCameraAccess.h"

using gx::GxBar;
using gx::GxBarFillDirection;

namespace {

class Bar : public gxtest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    gx::bootUi();
  }
  static bool cached(const std::string& key) { return gx::BitmapFrontEnd::instance()->checkCache(key); }
  // A by-name read of one of the bar's private geometry objects.
  static double read(const rt::Ref<GxBar>& bar, const char* object, const char* field) {
    // Reads in two steps by reflection, first the object held by the bar and then its number, so
    // the test needs no access to private members.
    return rt::valueToFloat(rt::field(rt::field(rt::Value(bar), object), field));
  }
  static rt::Ref<gx::GxFrame> frontFrame(const rt::Ref<GxBar>& bar) {
    return rt::Ref<gx::GxFrame>(rt::field(rt::Value(bar), "_frontFrame").as<gx::GxFrame>());
  }
  // The number of items queued on the camera this frame.
  static size_t items(const gx::GxCamera& camera) {
    // Walks the camera's linked list from its head. An empty queue has a null head and counts as
    // 0.
    size_t n = 0;
    for (gx::GxDrawBaseItem* i = gxtest::CameraAccess::_headOfDrawStack(camera); i; i = i->next) ++n;
    return n;
  }
  // The closure writes through the calls pointer, so the counter must outlive the callback. The
  // count goes up before the extra action runs, so it is recorded even when that action destroys
  // the bar.
  static rt::Ref<rt::Function> counter(int* calls, std::function<void()> also = {}) {
    return rt::New<rt::Closure>([calls, also](rt::Args) {
      ++*calls;
      if (also) also();
      return rt::Value();
    });
  }
};

TEST_F(Bar, DefaultsAndCachedPictures) {
  auto bar = rt::New<GxBar>();
  EXPECT_EQ(bar->barWidth, 100);
  EXPECT_EQ(bar->barHeight, 10);
  EXPECT_EQ(bar->fillDirection, GxBarFillDirection::LEFT_TO_RIGHT);
  EXPECT_EQ(bar->min, 0);
  EXPECT_EQ(bar->max, 100);
  EXPECT_EQ(bar->value, 0);
  EXPECT_EQ(bar->get_percent(), 0);
  EXPECT_EQ(bar->numDivisions, 100);
  EXPECT_EQ(bar->get_width(), 100);
  EXPECT_EQ(bar->get_height(), 10);
  // The cache key is built from size and colour, and a border adds its own part to it, so bars
  // that look the same find the same picture.
  EXPECT_TRUE(cached("empty: 100x10:0xFF005100"));
  EXPECT_TRUE(cached("filled: 100x10:0xFF00F400"));
  EXPECT_TRUE(bar->fixedPosition);
  EXPECT_FALSE(bar->killOnEmpty);
  // The blit-mode members are never made.
  EXPECT_TRUE(rt::field(rt::Value(bar), "_emptyBar").isNull());
  EXPECT_TRUE(rt::field(rt::Value(bar), "_zeroOffset").isNull());

  auto bordered = rt::New<GxBar>(0, 0, GxBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "", 0, 100, true);
  EXPECT_TRUE(cached("empty: 100x10:0xFF005100,border: 0xFFFFFFFF"));
  // A one-pixel white border around the colour.
  auto pixels = bordered->graphic->bitmap;
  EXPECT_EQ(uint32_t(pixels->getPixel32(0, 0)), 0xFFFFFFFFu);
  EXPECT_EQ(uint32_t(pixels->getPixel32(1, 1)), 0xFF005100u);

  bar->createGradientBar({int32_t(0xFF000000u), int32_t(0xFFFFFFFFu)}, {int32_t(0xFF000000u), int32_t(0xFFFFFFFFu)});
  EXPECT_TRUE(cached("Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180"));

  auto twin = rt::New<GxBar>();
  // Two default bars share one cached graphic, and their front frames come from one parent too.
  // Changing the pixels of one such bar would therefore show in the others.
  EXPECT_EQ(twin->graphic.get(), rt::New<GxBar>()->graphic.get());
  EXPECT_EQ(twin->frontFrames->parent, rt::New<GxBar>()->frontFrames->parent);
  // With a range of 100 and a width of 100, one percent is one unit of value and also one pixel.
  EXPECT_EQ(bar->toString(), "(min: 0 | max: 100 | range: 100 | %: 1 | px/%: 1 | value: 0)");
}

TEST_F(Bar, RangeRefusesAnEmptySpanAndBoundsTheValue) {
  auto bar = rt::New<GxBar>();
  bar->set_value(3);
  // The refused range must leave the bar as it was, so min, max and value are read again after the
  // catch.
  try {
    bar->setRange(5, 5);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.value().toString(), "GxBar: max cannot be less than or equal to min");
  }
  EXPECT_EQ(bar->min, 0);
  EXPECT_EQ(bar->max, 100);
  EXPECT_EQ(bar->value, 3);
  int filled = 0;
  bar->setCallbacks(nullptr, counter(&filled));
  // The new range pulls the value from 3 down to 2. That equals the new max, so the filled
  // callback fires once although nobody set the value directly.
  bar->setRange(0, 2);
  EXPECT_EQ(bar->value, 2);
  EXPECT_EQ(filled, 1);
  // The constructor applies the same rule: a min of 4 with a max of 1 throws.
  EXPECT_THROW(rt::New<GxBar>(0, 0, GxBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "", 4, 1), rt::Error);
}

TEST_F(Bar, PercentFollowsTheValue) {
  struct Row {
    double value, stored, percent;
  };
  // On a range of 0 to 2, 1 is 50 %. 2.5 is cut to 2 and -1 is raised to 0. 0.0199 is 0.995 %,
  // which is stored unchanged but reads as 0 because the percent is rounded down.
  const Row rows[] = {{1, 1, 50}, {2.5, 2, 100}, {0.0199, 0.0199, 0}, {-1, 0, 0}};
  auto bar = rt::New<GxBar>();
  bar->setRange(0, 2);
  for (const Row& r : rows) {
    rt::setProperty(rt::Value(bar), "value", rt::Value(r.value));
    EXPECT_EQ(bar->value, r.stored) << r.value;
    EXPECT_EQ(rt::valueToFloat(rt::getProperty(rt::Value(bar), "percent")), r.percent) << r.value;
  }
  // Below one percent only the empty bar is queued; at 50 % the front too.
  bar->draw();
  EXPECT_EQ(items(*gx::GxG::camera), 1u);
  // The queue is not emptied by drawing, so it is cleared here or the next count would include the
  // item already there.
  gx::GxG::camera->clearDrawStack();
  bar->set_value(1);
  bar->draw();
  EXPECT_EQ(items(*gx::GxG::camera), 2u);
  gx::GxG::camera->clearDrawStack();

  bar->set_value(1);
  // A percent above 100 is ignored rather than cut to 100: the value stays 1 and does not become
  // 2.
  bar->set_percent(150);
  EXPECT_EQ(bar->value, 1);
  bar->setRange(10, 20);
  bar->set_percent(50);  // 50 x 0.1 = 5, raised to min
  EXPECT_EQ(bar->value, 10);
}

TEST_F(Bar, DivisionsSnapTheFill) {
  auto bar = rt::New<GxBar>();
  // Zero and negative counts fall back to 100 divisions.
  for (int32_t n : {0, -3}) {
    bar->set_numDivisions(n);
    EXPECT_EQ(bar->numDivisions, 100) << n;
  }
  // Four divisions make steps of 25 %. At 24 no step is complete and the width is 0; at 49 one
  // step is, so 25 of the 100 pixels show.
  bar->set_numDivisions(4);
  bar->set_value(24);
  EXPECT_EQ(read(bar, "_filledBarRect", "width"), 0);
  bar->set_value(49);
  EXPECT_EQ(read(bar, "_filledBarRect", "width"), 25);
  EXPECT_EQ(read(bar, "_filledGxRect", "width"), 25);
  EXPECT_EQ(frontFrame(bar)->frame->width, 25);
}

// A quarter of a 200-pixel bar along its fill axis, for every direction:
// the part of the filled picture that shows and where it goes.
TEST_F(Bar, EveryDirectionAtAQuarter) {
  struct Row {
    GxBarFillDirection direction;
    double rectX, rectY, rectW, rectH, pointX, pointY;
  };
  // A quarter of 200 is 50. Reversed directions start at 200 - 50 = 150, and inside-out ones are
  // centred at (200 - 50) / 2 = 75. Outside-in rows expect a part 200 - 50 = 150 long, taken from
  // the picture's start but placed at (200 - 150) / 2 = 25, so there the rectangle and the point
  // differ.
  const Row rows[] = {
      {GxBarFillDirection::LEFT_TO_RIGHT, 0, 0, 50, 10, 0, 0},
      {GxBarFillDirection::RIGHT_TO_LEFT, 150, 0, 50, 10, 150, 0},
      {GxBarFillDirection::HORIZONTAL_INSIDE_OUT, 75, 0, 50, 10, 75, 0},
      {GxBarFillDirection::HORIZONTAL_OUTSIDE_IN, 0, 0, 150, 10, 25, 0},
      {GxBarFillDirection::TOP_TO_BOTTOM, 0, 0, 10, 50, 0, 0},
      {GxBarFillDirection::BOTTOM_TO_TOP, 0, 150, 10, 50, 0, 150},
      {GxBarFillDirection::VERTICAL_INSIDE_OUT, 0, 75, 10, 50, 0, 75},
      {GxBarFillDirection::VERTICAL_OUTSIDE_IN, 0, 0, 10, 150, 0, 25},
  };
  for (const Row& r : rows) {
    const bool horizontal = gx::isHorizontal(r.direction);
    // The 200-pixel side is laid along the fill axis, so the same numbers hold for both
    // orientations.
    auto bar = rt::New<GxBar>(0, 0, r.direction, horizontal ? 200 : 10, horizontal ? 10 : 200);
    bar->set_value(25);
    const std::string what = rt::toValue(r.direction).toString();
    EXPECT_EQ(read(bar, "_filledBarRect", "x"), r.rectX) << what;
    EXPECT_EQ(read(bar, "_filledBarRect", "y"), r.rectY) << what;
    EXPECT_EQ(read(bar, "_filledBarRect", "width"), r.rectW) << what;
    EXPECT_EQ(read(bar, "_filledBarRect", "height"), r.rectH) << what;
    EXPECT_EQ(read(bar, "_filledBarPoint", "x"), r.pointX) << what;
    EXPECT_EQ(read(bar, "_filledBarPoint", "y"), r.pointY) << what;
    EXPECT_EQ(read(bar, "_filledGxRect", "width"), r.rectW) << what;
    EXPECT_EQ(read(bar, "_filledGxRect", "height"), r.rectH) << what;
    EXPECT_DOUBLE_EQ(bar->pxPerPercent, 2) << what;
  }
}

TEST_F(Bar, EmptyCallbackRunsBeforeTheKillAndMayDestroyTheBar) {
  auto bar = rt::New<GxBar>();
  // A new bar is already at 0, so it is raised first to make the later 0 a real change.
  bar->set_value(50);
  std::vector<std::string> log;
  bar->setCallbacks(rt::New<rt::Closure>([&](rt::Args) {
                      log.push_back(bar->exists ? "empty, alive" : "empty, killed");
                      return rt::Value();
                    }),
                    nullptr, true);
  bar->set_value(0);
  // A single entry shows that the callback ran once and saw the bar still existing. The kill asked
  // for by the last argument came after it.
  EXPECT_EQ(log, std::vector<std::string>{"empty, alive"});
  EXPECT_FALSE(bar->exists);

  auto doomed = rt::New<GxBar>();
  doomed->set_value(50);
  int calls = 0;
  // The closure captures a plain pointer and so does not itself keep the bar alive. The doomed
  // reference holds the memory while the callback destroys the bar in the middle of its own
  // setter.
  GxBar* raw = doomed.get();
  doomed->setCallbacks(counter(&calls, [raw] { raw->destroy(); }), nullptr, true);
  EXPECT_NO_THROW(doomed->set_value(0));
  EXPECT_EQ(calls, 1);
  // Destroying the bar a second time must be harmless.
  EXPECT_NO_THROW(doomed->destroy());
}

TEST_F(Bar, FollowsItsParentsPropertyAndPosition) {
  auto parent = rt::New<gx::GxSprite>(30, 40);
  parent->scrollFactor->set(0.5, 0.25);
  auto bar = rt::New<GxBar>(0, 0, GxBarFillDirection::LEFT_TO_RIGHT, 100, 10, parent, "alpha", 0, 1);
  // The bar pulls the parent's property during its update. A change to the parent shows only after
  // the next one.
  bar->update(0.016);
  EXPECT_EQ(bar->value, 1);  // a sprite's alpha starts at 1
  parent->set_alpha(0.5);
  bar->update(0.016);
  EXPECT_EQ(bar->value, 0.5);
  EXPECT_EQ(bar->x, 0);  // fixed until it tracks

  // With tracking on, the offsets are added to the parent's position: 100 + 5 = 105 and 40 - 7 =
  // 33. The scroll factor is taken over at once, before an update.
  bar->setParent(parent, "alpha", true, 5, -7);
  EXPECT_EQ(bar->scrollFactor->x, 0.5);
  EXPECT_EQ(bar->scrollFactor->y, 0.25);
  parent->set_x(100);
  bar->update(0.016);
  EXPECT_EQ(bar->x, 105);
  EXPECT_EQ(bar->y, 33);
  // Stopping puts the bar at the given position, and later moves of the parent no longer reach it.
  bar->stopTrackingParent(1, 2);
  parent->set_x(0);
  bar->update(0.016);
  EXPECT_EQ(bar->x, 1);

  // The parent's "health" is followed by name; a name that reads null gives
  // 0 at the next update.
  parent->health = 0.6;
  bar->setParent(parent, "health");
  // No update lies between, so setParent itself reads the property once.
  EXPECT_EQ(bar->value, 0.6);
  parent->health = 0.3;
  bar->update(0.016);
  EXPECT_EQ(bar->value, 0.3);
  bar->setParent(parent, "noSuchProperty");
  EXPECT_EQ(bar->value, 0);
  // A value set by hand lasts only until the next update, which reads the parent again.
  bar->set_value(0.7);
  bar->update(0.016);
  EXPECT_EQ(bar->value, 0);
}

TEST_F(Bar, NotANumberOrNoWidthDrawsAnEmptyFill) {
  auto bar = rt::New<GxBar>();
  // NaN passes the bounds and is stored as it is, but the percent and the fill width derived from
  // it must come out as 0.
  bar->set_value(std::nan(""));
  EXPECT_TRUE(std::isnan(bar->value));
  EXPECT_EQ(bar->get_percent(), 0);
  EXPECT_EQ(read(bar, "_filledBarRect", "width"), 0);
  EXPECT_NO_THROW(bar->draw());

  // A bar of no width has no pixels per percent, so even at 50 % the fill is 0 wide and drawing
  // must cope with that.
  auto flat = rt::New<GxBar>(0, 0, GxBarFillDirection::LEFT_TO_RIGHT, 0, 10);
  flat->set_value(50);
  EXPECT_EQ(read(flat, "_filledBarRect", "width"), 0);
  EXPECT_NO_THROW(flat->draw());
}

}  // namespace

/*
 * Checks how the scale modes fit a 1280 by 720 logical game into a window. Measuring takes the
 * window size and yields a game size, a scale against the logical size, and an offset that depends
 * on the two alignments. The fixture writes the logical size into the GxG statics before each
 * test, because the modes work from those. Further cases cover placing the game object, windows
 * without height, and creation by class name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreFixture.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/core/RatioScaleMode.h"
#include "platform/display/DisplayObjectContainer.h"
#include "runtime/Reflect.h"

using gx::BaseScaleMode;
using gx::GxG;
using gx::RatioScaleMode;
using rt::Ref;
using rt::Value;

namespace {

class ScaleModes : public gxtest::CoreTest {
 protected:
  void SetUp() override {
    // Runs first so that the sizes set below stand over whatever the base fixture leaves in the
    // same statics.
    gxtest::CoreTest::SetUp();
    GxG::initialWidth = GxG::width = 1280;
    GxG::initialHeight = GxG::height = 720;
    GxG::initialZoom = 1.0;
  }
};

}  // namespace

TEST_F(ScaleModes, FitsTheLogicalSizeIntoTheWindow) {
  // The ratio mode keeps 16:9 and cuts sizes to whole pixels. At 1366x768 the height limits: 768 *
  // 16 / 9 is 1365.33, cut to 1365, so the x scale is 1365 / 1280 and the one spare pixel centres
  // to an offset of 1. Fill lets the picture overflow instead: at 800x600 the width becomes 1066,
  // 266 too many, hence -133.
  struct Row {
    const char* what;
    // ratio picks the class under test; fill is passed on only when ratio is true.
    bool ratio, fill;
    gx::GxHorizontalAlign h;
    gx::GxVerticalAlign v;
    int32_t w, hgt;
    double gameW, gameH, scaleX, scaleY, offX, offY;
  } rows[] = {
      {"same size", true, false, gx::GxHorizontalAlign::CENTER, gx::GxVerticalAlign::CENTER, 1280, 720, 1280, 720, 1,
       1, 0, 0},
      {"1.5x", true, false, gx::GxHorizontalAlign::CENTER, gx::GxVerticalAlign::CENTER, 1920, 1080, 1920, 1080, 1.5,
       1.5, 0, 0},
      {"wider", true, false, gx::GxHorizontalAlign::CENTER, gx::GxVerticalAlign::CENTER, 1366, 768, 1365, 768,
       1.06640625, 768.0 / 720, 1, 0},
      {"taller", true, false, gx::GxHorizontalAlign::CENTER, gx::GxVerticalAlign::CENTER, 800, 600, 800, 450, 0.625,
       0.625, 0, 75},
      {"4:3", true, false, gx::GxHorizontalAlign::CENTER, gx::GxVerticalAlign::CENTER, 1024, 768, 1024, 576, 0.8, 0.8,
       0, 96},
      {"fill", true, true, gx::GxHorizontalAlign::CENTER, gx::GxVerticalAlign::CENTER, 800, 600, 1066, 600,
       1066.0 / 1280, 600.0 / 720, -133, 0},
      {"left bottom", true, false, gx::GxHorizontalAlign::LEFT, gx::GxVerticalAlign::BOTTOM, 800, 600, 800, 450,
       0.625, 0.625, 0, 150},
      {"right top", true, false, gx::GxHorizontalAlign::RIGHT, gx::GxVerticalAlign::TOP, 1366, 768, 1365, 768,
       1.06640625, 768.0 / 720, 1, 0},
      {"base", false, false, gx::GxHorizontalAlign::CENTER, gx::GxVerticalAlign::CENTER, 800, 600, 800, 600, 0.625,
       600.0 / 720, 0, 0},
  };
  for (const Row& r : rows) {
    Ref<BaseScaleMode> mode = r.ratio ? Ref<BaseScaleMode>(rt::New<RatioScaleMode>(r.fill)) : rt::New<BaseScaleMode>();
    mode->set_horizontalAlign(r.h);
    mode->set_verticalAlign(r.v);
    mode->onMeasure(r.w, r.hgt);
    EXPECT_EQ(mode->gameSize->x, r.gameW) << r.what;
    EXPECT_EQ(mode->gameSize->y, r.gameH) << r.what;
    // Scales are quotients and get a rounding tolerance; the sizes and offsets are whole numbers
    // and must match exactly.
    EXPECT_DOUBLE_EQ(mode->scale->x, r.scaleX) << r.what;
    EXPECT_DOUBLE_EQ(mode->scale->y, r.scaleY) << r.what;
    EXPECT_EQ(mode->offset->x, r.offX) << r.what;
    EXPECT_EQ(mode->offset->y, r.offY) << r.what;
    EXPECT_EQ(mode->deviceSize->x, r.w) << r.what;
  }
}

TEST_F(ScaleModes, MeasuringRestoresTheLogicalSizeAndPlacesTheGame) {
  auto mode = rt::New<RatioScaleMode>();
  // A bare game object (fields zero, no set-up): only its position matters.
  rt::Ref<gx::GxGame> game(rt::createEmptyInstance(rt::classValueOf<gx::GxGame>()).as<gx::GxGame>());
  GxG::game = game;
  // These differ from the initial size, so the checks below fail unless onMeasure puts 1280 and
  // 720 back.
  GxG::width = 10;
  GxG::height = 20;
  mode->onMeasure(800, 600);
  EXPECT_EQ(GxG::width, 1280);
  EXPECT_EQ(GxG::height, 720);
  EXPECT_EQ(game->x, 0);
  EXPECT_EQ(game->y, 75);
  // A new alignment moves the game at once.
  rt::setProperty(Value(mode), "verticalAlign", rt::toValue(gx::GxVerticalAlign::TOP));
  // The spare height is 600 - 450 = 150, centred to 75 above. TOP turns it into 0 without another
  // onMeasure.
  EXPECT_EQ(game->y, 0);
  EXPECT_EQ(mode->verticalAlign, gx::GxVerticalAlign::TOP);

  // A window of height 0 (or of no size at all) gives finite values.
  for (auto [w, h] : {std::pair{800, 0}, std::pair{0, 0}}) {
    // Dividing 800 by 0 gives infinity and 0 by 0 gives NaN, so both ways of choosing the limiting
    // side are tried.
    for (bool fill : {false, true}) {
      auto m = rt::New<RatioScaleMode>(fill);
      m->onMeasure(w, h);
      for (double v : {m->gameSize->x, m->gameSize->y, m->scale->x, m->scale->y, m->offset->x, m->offset->y})
        EXPECT_TRUE(std::isfinite(v)) << w << "x" << h << (fill ? " fill" : "");
    }
  }
}

TEST_F(ScaleModes, ByName) {
  auto mode = rt::New<RatioScaleMode>(true);
  EXPECT_EQ(rt::fields(Value(mode)), (std::vector<std::string>{"fillScreen", "deviceSize", "gameSize", "scale",
                                                               "offset", "horizontalAlign", "verticalAlign"}));
  // With no arguments, fillScreen must fall back to false.
  Value made = rt::createInstance(rt::resolveClass("gx.system.scaleModes.RatioScaleMode"), rt::Args());
  ASSERT_NE(made.as<RatioScaleMode>(), nullptr);
  EXPECT_FALSE(made.as<RatioScaleMode>()->fillScreen);
  // The facade's mode: a ratio mode without fill.
  auto* facadeMode = dynamic_cast<RatioScaleMode*>(GxG::scaleMode.get());
  ASSERT_NE(facadeMode, nullptr);
  EXPECT_FALSE(facadeMode->fillScreen);
}

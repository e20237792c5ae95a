// The loading screen on a headless stage, with its clock and random source
// in the test's hands, shown through the platform's preloader host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../platform/display/StageFixture.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/sound/Boot.h"
#include "engine/system/Boot.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/GxPreloader.h"
#include "engine/util/Boot.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Preloader.h"
#include "platform/display/ProgressEvent.h"
#include "platform/text/Boot.h"
#include "runtime/Reflect.h"
#include "tests/engine/sound/access/GxBasePreloaderAccess.h"
#include "tests/engine/sound/access/GxPreloaderAccess.h"

using gx::GxBasePreloader;
using gx::GxPreloader;
using gxtest::BasePreloaderAccess;
using gxtest::PreloaderAccess;
using platform::Bitmap;
using platform::Event;

namespace {

// Logs every update the life cycle makes.
class LoggedPreloader : public GxPreloader {
  GX_CLASS(LoggedPreloader, GxPreloader)
 public:
  // Stays null until show() sets it, so a screen made without the fixture logs nothing.
  std::vector<double>* updates = nullptr;
  void construct(double minTime = 0) { GxPreloader::construct(minTime); }
  void update(double percent) override {
    if (updates) updates->push_back(percent);
    GxPreloader::update(percent);
  }
};

GX_DEFINE_CLASS(LoggedPreloader, "test.LoggedPreloader") {}

// Boots what the loading screen needs on a headless stage and replaces its clock and random source
// with fields of the fixture. show() takes a screen through the host up to the point where only
// frames are left to run; the test then sets the time and runs them.
class PreloaderTest : public gxtest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    platform::bootBitmap();
    platform::bootAssets();
    platform::bootText();
    platform::registerBundledFonts();
    gx::bootBase();
    gx::bootCore();
    gx::bootFacade();
    gx::bootSound();
    gx::bootSystem();
    // The lambdas read the fields at each call, so a test moves the clock simply by assigning to
    // now.
    GxBasePreloader::setSources({[this] { return now; }, [this] { return nextRandom; }});
  }
  void TearDown() override {
    // The sources capture this fixture, so they must be dropped before it goes away.
    GxBasePreloader::setSources({});
    host = nullptr;
    StageTest::TearDown();
  }

  // A screen shown through the host; loading is already over on this platform.
  rt::Ref<LoggedPreloader> show(double minTime = 0) {
    auto screen = rt::New<LoggedPreloader>(minTime);
    // Set before the host gets the screen, so that an update made while it is being shown would be
    // logged too.
    screen->updates = &updates;
    screen->addEventListener(Event::UNLOAD, logger("unload"));
    host = rt::New<platform::Preloader>(logger("completed"));
    host->create(screen);
    host->update(100, 100);
    host->loaded();
    return screen;
  }
  // The buffer's children, back to front.
  template <class T = platform::DisplayObject>
  T* layer(GxPreloader& p, int32_t i) {
    // Null when the child is of another type. The pointer is borrowed: the buffer holds the child.
    return dynamic_cast<T*>(PreloaderAccess::_buffer(p)->getChildAt(i).get());
  }

  // Milliseconds, while minimum display times are in seconds: from 1000, a two-second minimum ends
  // at 3000.
  double now = 1000;
  double nextRandom = 0.375;
  std::vector<double> updates;
  rt::Ref<platform::Preloader> host;
};

TEST_F(PreloaderTest, LoadedFromConstruction) {
  auto p = rt::New<GxPreloader>();
  EXPECT_TRUE(BasePreloaderAccess::_loaded(*p));
  EXPECT_EQ(BasePreloaderAccess::_percent(*p), 1);
  EXPECT_EQ(p->minDisplayTime, 0);
  EXPECT_EQ(BasePreloaderAccess::_startTime(*p), 1000);
  // The layers don't exist until the screen is shown.
  EXPECT_FALSE(PreloaderAccess::_buffer(*p));
  // By name, with no time given.
  rt::Value made = rt::createInstance(rt::resolveClass("gx.system.GxPreloader"), {});
  EXPECT_EQ(rt::getProperty(made, "minDisplayTime").asNumber(), 0);
  EXPECT_EQ(rt::getStatic(rt::resolveClass("gx.system._GxPreloader.GraphicLogoLight"), "resourceName").asString(),
            "__ASSET__:bitmap_gx_system__GxPreloader_GraphicLogoLight");
}

TEST_F(PreloaderTest, LayoutOfA1280By720StageAndOfOnePixelMore) {
  // Both sizes must give the same layout: at scale 2, 1281 by 721 halves to 640.5 by 360.5, and
  // the fractions are dropped.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1281, 721}}) {
    stage->resizeTo(w, h);
    // Starts from another mode, so that the screen's own change to NO_SCALE shows.
    stage->scaleMode = "showAll";
    auto p = show();
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    EXPECT_EQ(stage->scaleMode, platform::StageScaleMode::NO_SCALE);
    EXPECT_EQ(PreloaderAccess::_buffer(*p)->scaleX, 2);
    EXPECT_EQ(BasePreloaderAccess::_width(*p), 640);
    EXPECT_EQ(BasePreloaderAccess::_height(*p), 360);
    ASSERT_EQ(PreloaderAccess::_buffer(*p)->get_numChildren(), 8);
    auto* back = layer<Bitmap>(*p, 0);
    EXPECT_EQ(back->bitmapData->get_width(), 640);
    EXPECT_EQ(uint32_t(back->bitmapData->getPixel32(5, 5)), 0xFF00345Eu);
    auto* light = layer<Bitmap>(*p, 1);
    ASSERT_TRUE(light->bitmapData);
    EXPECT_EQ(light->bitmapData->get_width(), 64);
    EXPECT_DOUBLE_EQ(light->get_width(), 360);
    EXPECT_DOUBLE_EQ(light->get_height(), 360);
    // The light is a 64-pixel bitmap stretched to a square of the full height, 360, and centred:
    // (640 - 360) / 2 = 140.
    EXPECT_DOUBLE_EQ(light->x, 140);
    EXPECT_EQ(light->y, 0);
    EXPECT_TRUE(light->smoothing);
    EXPECT_EQ(layer(*p, 2), PreloaderAccess::_bmpBar(*p).get());
    EXPECT_EQ(PreloaderAccess::_bmpBar(*p)->x, 4);
    EXPECT_EQ(PreloaderAccess::_bmpBar(*p)->y, 349);
    EXPECT_EQ(layer(*p, 3), PreloaderAccess::_text(*p).get());
    EXPECT_EQ(PreloaderAccess::_text(*p)->x, 2);
    EXPECT_EQ(PreloaderAccess::_text(*p)->y, 338);
    EXPECT_EQ(PreloaderAccess::_text(*p)->get_width(), 200);
    EXPECT_FALSE(PreloaderAccess::_text(*p)->selectable);
    EXPECT_TRUE(PreloaderAccess::_text(*p)->get_embedFonts());
    EXPECT_EQ(PreloaderAccess::_text(*p)->get_textColor(), 0x5F6AFF);
    for (auto* logo : {PreloaderAccess::_logo(*p).get(), PreloaderAccess::_logoGlow(*p).get()}) {
      EXPECT_DOUBLE_EQ(logo->scaleX, 1.8);
      // Centring uses the width after scaling, so the scale has to be set before the position.
      EXPECT_DOUBLE_EQ(logo->x, (640 - logo->get_width()) * 0.5);
      EXPECT_DOUBLE_EQ(logo->y, (360 - logo->get_height()) * 0.5);
    }
    EXPECT_EQ(layer(*p, 4), PreloaderAccess::_logo(*p).get());
    EXPECT_EQ(layer(*p, 5), PreloaderAccess::_logoGlow(*p).get());
    EXPECT_EQ(PreloaderAccess::_logoGlow(*p)->blendMode, "screen");
    auto* corners = layer<Bitmap>(*p, 6);
    EXPECT_EQ(corners->bitmapData->get_height(), 64);
    EXPECT_DOUBLE_EQ(corners->get_width(), 640);
    EXPECT_DOUBLE_EQ(corners->get_height(), 360);
    // A full bar is 632 wide: x 4 to 636.
    p->update(1);
    EXPECT_DOUBLE_EQ(PreloaderAccess::_bmpBar(*p)->get_width(), 632);
    app->runFrame();  // completes and takes the screen off
  }
}

TEST_F(PreloaderTest, ScanLinesAreBlackOnEvenRows) {
  auto p = show();
  auto* lines = layer<Bitmap>(*p, 7);
  EXPECT_EQ(lines->blendMode, "overlay");
  EXPECT_DOUBLE_EQ(lines->alpha, 0.25);
  const platform::BitmapData& b = *lines->bitmapData;
  ASSERT_EQ(b.get_height(), 360);
  for (int32_t y = 0; y < 360; ++y)
    for (int32_t x : {0, 321, 639})
      ASSERT_EQ(uint32_t(b.getPixel32(x, y)), y % 2 ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
}

TEST_F(PreloaderTest, NoMinimumTimeCompletesInTheFirstFrame) {
  auto p = show();
  EXPECT_TRUE(updates.empty());
  EXPECT_FALSE(host->get_complete());  // "complete" was prevented
  EXPECT_EQ(p->get_parent(), root.get());
  // Destroying the screen clears its own references, so these are taken before the frame. They
  // keep the layers alive for the checks on their final state.
  auto buffer = PreloaderAccess::_buffer(*p);
  auto bar = PreloaderAccess::_bmpBar(*p);
  auto text = PreloaderAccess::_text(*p);
  app->runFrame();
  EXPECT_EQ(updates, std::vector<double>{1});
  // The bar's scale equals its width in pixels, as its bitmap is one pixel wide.
  EXPECT_DOUBLE_EQ(bar->scaleX, 632);
  EXPECT_EQ(text->get_text(), "Gx 4.9.0 100%");
  // Compared with a tolerance, since the fade is worked out in floating point and may not end on
  // an exact 0.
  EXPECT_NEAR(buffer->alpha, 0, 1e-12);
  EXPECT_EQ(log, (std::vector<std::string>{"unload", "completed"}));
  EXPECT_TRUE(BasePreloaderAccess::_destroyed(*p));
  EXPECT_EQ(p->get_parent(), nullptr);
  EXPECT_EQ(buffer->get_parent(), nullptr);
  EXPECT_FALSE(PreloaderAccess::_buffer(*p) || PreloaderAccess::_bmpBar(*p) || PreloaderAccess::_text(*p) ||
               PreloaderAccess::_logo(*p) || PreloaderAccess::_logoGlow(*p));
  // Further frames must not update a screen that is already destroyed.
  app->runFrames(3);
  EXPECT_EQ(updates.size(), 1u);
}

TEST_F(PreloaderTest, TwoSecondMinimumShowsHalfwayAfterOneSecond) {
  auto p = show(2);
  // One second after the start at 1000, half of the two-second minimum.
  now = 2000;
  app->runFrame();
  ASSERT_EQ(updates, std::vector<double>{0.5});
  // The glow rises as (percent - 0.45) / 0.45, here with percent 0.5.
  EXPECT_NEAR(PreloaderAccess::_logoGlow(*p)->alpha, 0.05 / 0.45, 1e-12);  // about 0.111
  EXPECT_EQ(PreloaderAccess::_logo(*p)->alpha, 1);
  EXPECT_EQ(PreloaderAccess::_text(*p)->get_text(), "Gx 4.9.0 50%");
  EXPECT_EQ(PreloaderAccess::_buffer(*p)->alpha, 1);
  // At 1999 of 2000 ms the screen must still be up; reaching the minimum exactly, at 3000,
  // completes it.
  now = 2999;
  app->runFrame();
  EXPECT_TRUE(log.empty());
  now = 3000;
  app->runFrame();
  EXPECT_EQ(updates.back(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"unload", "completed"}));
  EXPECT_TRUE(BasePreloaderAccess::_destroyed(*p));
}

TEST_F(PreloaderTest, PercentageTextAndAlphaPhases) {
  auto p = show(100);  // stays up; driven by hand
  // The text cuts the percentage down rather than rounding it: 99.9 shows as 99, and 0.5 as 0.
  p->update(0.999);
  EXPECT_EQ(PreloaderAccess::_text(*p)->get_text(), "Gx 4.9.0 99%");
  p->update(0.005);
  EXPECT_EQ(PreloaderAccess::_text(*p)->get_text(), "Gx 4.9.0 0%");
  EXPECT_EQ(PreloaderAccess::_logoGlow(*p)->alpha, 0);
  EXPECT_EQ(PreloaderAccess::_logo(*p)->alpha, 0);

  struct Phase {
    double p, glow, logo, buffer;
  };
  // An alpha that still has this value after the update was not written in that phase. No case
  // expects 0.625 as a computed result, so the two can't be confused.
  const double kept = 0.625;  // the sentinel each case starts from
  // At 0.12 the glow, and at 0.22 the logo, takes the random source's 0.375. At 0.3 the glow works
  // out as (0.3 - 0.45) / 0.45, about -0.33, and at 0.6 as 0.33. The glow is at half midway
  // between 0.8 and 0.9, the whole buffer midway between 0.9 and 1. Nothing is written at exactly
  // 0.8 or 0.9, so the phases after them start just above those values.
  const Phase phases[] = {
      {0.12, 0.375, 0, kept},  {0.17, 0, 0, kept},   {0.22, 0, 0.375, kept}, {0.3, 0, 1, kept} /* below 0: shown as 0 */,
      {0.6, 0.15 / 0.45, 1, kept}, {0.75, kept, kept, kept}, {0.8, kept, kept, kept}, {0.85, 0.5, 0, kept},
      {0.9, kept, kept, kept}, {0.95, kept, kept, 0.5},
  };
  for (const Phase& ph : phases) {
    // All three are reset for each case, because an alpha left by the case before would hide
    // whether this one wrote it.
    PreloaderAccess::_logoGlow(*p)->alpha = kept;
    PreloaderAccess::_logo(*p)->alpha = kept;
    PreloaderAccess::_buffer(*p)->alpha = kept;
    p->update(ph.p);
    SCOPED_TRACE(ph.p);
    EXPECT_NEAR(PreloaderAccess::_logoGlow(*p)->alpha, ph.glow, 1e-9);
    EXPECT_NEAR(PreloaderAccess::_logo(*p)->alpha, ph.logo, 1e-9);
    EXPECT_NEAR(PreloaderAccess::_buffer(*p)->alpha, ph.buffer, 1e-9);
  }
}

TEST_F(PreloaderTest, ProgressAfterConstructionKeepsTheScreenLoaded) {
  auto p = show(5);
  // One byte of ten would be 0.1 if it were taken over; the percentage must stay at the 1 set in
  // construction.
  p->dispatchEvent(rt::New<platform::ProgressEvent>(platform::ProgressEvent::PROGRESS, false, false, 1, 10));
  EXPECT_EQ(BasePreloaderAccess::_percent(*p), 1);
  EXPECT_TRUE(BasePreloaderAccess::_loaded(*p));
}

// The kit's sprites and text fields take alpha, x and y by name, through the
// setters (tweens reach them this way).
TEST_F(PreloaderTest, KitSpriteAndTextFieldTakeAlphaAndPositionByName) {
  for (rt::Value o : {rt::Value(rt::New<platform::Sprite>()), rt::Value(rt::New<platform::TextField>())}) {
    // Out of range on purpose: the setter limits alpha to 1, and both the field and the read by
    // name must show the limited value.
    rt::setProperty(o, "alpha", 1.5);
    rt::setProperty(o, "x", 12.5);
    rt::setProperty(o, "y", -3);
    auto* d = o.as<platform::DisplayObject>();
    EXPECT_EQ(d->alpha, 1);
    EXPECT_EQ(d->x, 12.5);
    EXPECT_EQ(d->y, -3);
    EXPECT_EQ(rt::getProperty(o, "alpha").asNumber(), 1);
  }
}

TEST_F(PreloaderTest, BitmapOfSomethingThatIsNotBitmapDataHasNoData) {
  auto p = rt::New<GxPreloader>();
  std::vector<rt::Value> given;
  auto count = rt::fn([&](rt::Args a) {
    given.push_back(a[0]);
    return rt::Value();
  });
  // A Sprite class yields no bitmap data, yet the caller still gets a Bitmap, only an empty one,
  // and the callback still runs.
  rt::Ref<Bitmap> b = BasePreloaderAccess::createBitmap(*p, rt::classValueOf<platform::Sprite>(), count);
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->bitmapData);
  rt::Ref<platform::BitmapData> logo =
      BasePreloaderAccess::loadBitmapData(*p, rt::classValueOf<gx::GraphicLogo>(), count);
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->get_width(), 100);
  // Both calls have run their callback by the time they return, once each, and passed it the very
  // object they returned.
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[0].asObject(), b.get());
  EXPECT_EQ(given[1].asObject(), logo.get());
}

}  // namespace

// The camera's construction, display tree, size and view offsets, and the
// camera front end's signals, default list and background colour.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/DrawFixture.h"
#include "tests/engine/render/access/GxCameraAccess.h"

using gx::CameraFrontEnd;
using gx::GxCamera;
using gx::GxG;
using gxtest::CameraAccess;

namespace {
class CameraLayout : public gxtest::DrawTest {};
}  // namespace

TEST_F(CameraLayout, ConstructionBuildsTheTreeAndTheViewAtTheInitialZoom) {
  std::vector<GxCamera*> resized;
  GxG::cameras->cameraResized->add(rt::fn([&](rt::Args a) {
    resized.push_back(a[0].as<GxCamera>());
    return rt::Value();
  }));
  auto c = rt::New<GxCamera>(10, 20, 1280, 720, 1.0);
  EXPECT_EQ(resized.size(), 3u);  // width, height, then the scale
  EXPECT_EQ(resized.back(), c.get());
  ASSERT_TRUE(c->flashSprite && CameraAccess::_scrollRect(*c) && c->canvas);
  EXPECT_EQ(CameraAccess::_scrollRect(*c)->get_parent(), c->flashSprite.get());
  EXPECT_EQ(c->canvas->get_parent(), CameraAccess::_scrollRect(*c).get());
  EXPECT_EQ(c->width, 1280);
  EXPECT_EQ(c->height, 720);
  EXPECT_EQ(c->viewOffsetX, 0);
  EXPECT_EQ(c->viewOffsetY, 0);
  EXPECT_EQ(c->viewWidth, 1280);
  EXPECT_EQ(c->viewOffsetHeight, 720);
  // The view sprite sits at the viewport's centre, the clip at minus half.
  EXPECT_EQ(c->flashSprite->x, 10 + 640);
  EXPECT_EQ(c->flashSprite->y, 20 + 360);
  EXPECT_EQ(CameraAccess::_scrollRect(*c)->x, -640);
  EXPECT_EQ(CameraAccess::_scrollRect(*c)->scrollRect->width, 1280);
  EXPECT_EQ(c->canvas->x, 0);
  EXPECT_EQ(c->scroll->x, 0);
  EXPECT_FALSE(c->pixelPerfectRender);
  EXPECT_EQ(c->color, gx::GxColor(gx::GxColor::WHITE));

  // Zoomed in by 2 from 1: the visible part is the middle half.
  c->set_zoom(2);
  EXPECT_EQ(c->viewOffsetX, 320);
  EXPECT_EQ(c->viewWidth, 640);
  EXPECT_EQ(c->canvas->scaleX, 2);
  // Sizes of 0 or less are ignored; by name the setters run.
  c->set_width(0);
  EXPECT_EQ(c->width, 1280);
  rt::setProperty(rt::Value(c), "alpha", 2.0);
  EXPECT_EQ(c->alpha, 1.0);
  EXPECT_EQ(c->canvas->alpha, 1.0);
  rt::setProperty(rt::Value(c), "color", int32_t(0xFF808080u));
  EXPECT_NEAR(c->canvas->colorTransform->redMultiplier, 128 / 255.0, 1e-12);
  c->destroy();
}

TEST_F(CameraLayout, FrontEndInstallsItsDefaultsAndCarriesTheBackgroundColour) {
  CameraFrontEnd& fe = *GxG::cameras;
  EXPECT_EQ(GxCamera::_defaultCameras.get(), fe.defaults.get());
  EXPECT_EQ(fe.get_bgColor(), gx::GxColor(gx::GxColor::BLACK));  // no camera yet
  auto c = rt::New<GxCamera>(0, 0, 100, 100, 1.0);
  fe.reset(c);
  EXPECT_EQ(GxCamera::_defaultCameras.get(), fe.defaults.get());
  ASSERT_EQ(fe.defaults->items.size(), 1u);
  EXPECT_EQ(fe.defaults->items[0].as<GxCamera>(), c.get());
  rt::setProperty(rt::Value(GxG::cameras), "bgColor", int32_t(0xFF112233u));
  EXPECT_EQ(c->bgColor, gx::GxColor(int32_t(0xFF112233u)));
  // A camera made later copies the main camera's colour.
  auto later = rt::New<GxCamera>(0, 0, 10, 10, 1.0);
  EXPECT_EQ(later->bgColor, gx::GxColor(int32_t(0xFF112233u)));
  for (const char* s : {"cameraAdded", "cameraRemoved", "cameraResized"})
    EXPECT_TRUE(rt::getProperty(rt::Value(GxG::cameras), s).isObject()) << s;
  fe.reset();
  later->destroy();
}

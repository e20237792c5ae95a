// The camera's view: offsets and size under zoom, the display tree's
// positions, the size setters, colour, alpha, angle, visibility and writes by
// name.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/util/GxSignal.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/access/GxCameraAccess.h"

namespace gxtest {
namespace {

using gx::GxCamera;
using gx::GxG;

using CameraGeometry = CameraTest;

// Zoom is measured against the camera's initial zoom and keeps the viewport's centre fixed. With
// initial zoom 1, zoom 4 hides 640 * (4 - 1) / (2 * 4) = 240 pixels on the left and the same on
// the right, so 640 - 480 = 160 stay in view. Below the initial zoom the offsets turn negative: at
// 0.5 the view starts at -320 and is 1280 wide.
TEST_F(CameraGeometry, ZoomSetsTheViewOffsetsAndSize) {
  struct Case {
    double zoom, offsetX, offsetY, viewWidth, viewHeight;
  };
  const Case cases[] = {
      {1, 0, 0, 640, 360},
      {4, 240, 135, 160, 90},
      {2, 160, 90, 320, 180},
      {0.5, -320, -180, 1280, 720},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.zoom);
    // A new camera for each case, so no case starts from the zoom the one before it left.
    auto cam = rt::New<GxCamera>();
    cam->set_zoom(k.zoom);
    EXPECT_DOUBLE_EQ(cam->viewOffsetX, k.offsetX);
    EXPECT_DOUBLE_EQ(cam->viewOffsetY, k.offsetY);
    EXPECT_DOUBLE_EQ(cam->viewWidth, k.viewWidth);
    EXPECT_DOUBLE_EQ(cam->viewHeight, k.viewHeight);
    // Despite their names, viewOffsetWidth and viewOffsetHeight are the far edges of the view, not
    // sizes. At zoom 4 the right edge is 640 - 240 = 400, and 400 - 240 gives the view width of
    // 160.
    EXPECT_DOUBLE_EQ(cam->viewOffsetWidth, 640 - k.offsetX);
    EXPECT_DOUBLE_EQ(cam->viewOffsetHeight, 360 - k.offsetY);
    // A camera made at that zoom takes it as its initial zoom: the whole view.
    auto made = rt::New<GxCamera>(0, 0, 640, 360, k.zoom);
    EXPECT_DOUBLE_EQ(made->initialZoom, k.zoom);
    EXPECT_DOUBLE_EQ(made->viewOffsetX, 0);
    EXPECT_DOUBLE_EQ(made->viewWidth, 640);
  }
}

TEST_F(CameraGeometry, ConstructionTakesTheGameSizeAndDefaults) {
  auto cam = rt::New<GxCamera>();
  EXPECT_EQ(cam->width, 640);
  EXPECT_EQ(cam->height, 360);
  EXPECT_DOUBLE_EQ(cam->zoom, 1);
  EXPECT_DOUBLE_EQ(cam->followLerp, 0.5);  // 60 / 120
  EXPECT_FALSE(cam->style.has_value());
  EXPECT_FALSE(cam->deadzone);
  EXPECT_FALSE(cam->minScrollX.has_value());
  // Both sides are cast to a signed 32-bit integer, since opaque white does not fit a positive
  // one.
  EXPECT_EQ(int32_t(cam->color), int32_t(0xFFFFFFFF));
  EXPECT_TRUE(CameraAccess::_fxFadeCompleted(*cam));
  EXPECT_FALSE(cam->pixelPerfectRender);
  // The nesting is display sprite, then clip, then canvas, so moving or turning the outer sprite
  // carries the other two along.
  EXPECT_EQ(CameraAccess::_scrollRect(*cam)->get_parent(), cam->flashSprite.get());
  EXPECT_EQ(cam->canvas->get_parent(), CameraAccess::_scrollRect(*cam).get());
  // The clip is the whole viewport, centred on the display sprite.
  ASSERT_TRUE(CameraAccess::_scrollRect(*cam)->scrollRect);
  EXPECT_DOUBLE_EQ(CameraAccess::_scrollRect(*cam)->scrollRect->width, 640);
  EXPECT_DOUBLE_EQ(CameraAccess::_scrollRect(*cam)->scrollRect->height, 360);
  EXPECT_DOUBLE_EQ(CameraAccess::_scrollRect(*cam)->x, -320);
  EXPECT_DOUBLE_EQ(CameraAccess::_scrollRect(*cam)->y, -180);
}

// The default zoom is static and is read when a zoom is resolved, so it must be set before the
// calls under test. A zoom of 0 is replaced rather than stored, and the setter returns the
// replacement, 2.
TEST_F(CameraGeometry, ZoomZeroMeansTheDefaultZoom) {
  GxCamera::defaultZoom = 2;
  auto cam = rt::New<GxCamera>(0, 0, 640, 360, 1);
  EXPECT_DOUBLE_EQ(cam->set_zoom(0), 2);
  EXPECT_DOUBLE_EQ(cam->zoom, 2);
  EXPECT_DOUBLE_EQ(cam->scaleX, 2);
  auto byDefault = rt::New<GxCamera>();
  // Leaving out the zoom argument resolves to the same default, which then also becomes the
  // initial zoom.
  EXPECT_DOUBLE_EQ(byDefault->initialZoom, 2);
}

TEST_F(CameraGeometry, SizeSettersIgnoreValuesBelowOne) {
  auto cam = rt::New<GxCamera>();
  int resized = 0;
  GxG::cameras->cameraResized->add(counter(resized));
  // A rejected size is still returned to the caller, so the return value does not tell whether the
  // width changed; only the field does.
  EXPECT_EQ(cam->set_width(-5), -5);
  EXPECT_EQ(cam->set_height(0), 0);
  EXPECT_EQ(cam->width, 640);
  EXPECT_EQ(cam->height, 360);
  cam->set_width(640);  // unchanged: no dispatch
  EXPECT_EQ(resized, 0);
  cam->setSize(320, 180);
  EXPECT_EQ(cam->width, 320);
  EXPECT_EQ(cam->height, 180);
  // setSize changes both dimensions and each one dispatches on its own, hence two signals for one
  // call.
  EXPECT_EQ(resized, 2);
  // The flash offset is half the viewport, 320 / 2 = 160, and must follow a resize for the sprite
  // to stay centred.
  EXPECT_DOUBLE_EQ(CameraAccess::_flashOffset(*cam)->x, 160);
  EXPECT_DOUBLE_EQ(CameraAccess::_scrollRect(*cam)->scrollRect->width, 320);
}

TEST_F(CameraGeometry, ConstructionDispatchesResizedThreeTimes) {
  std::vector<GxCamera*> seen;
  GxG::cameras->cameraResized->add(rt::fn([&seen](rt::Args a) {
    // The signal fires inside the constructor, before cam is assigned, so the handler keeps raw
    // pointers and the comparison waits until construction is over.
    seen.push_back(a[0].as<GxCamera>());
    return rt::Value();
  }));
  auto cam = rt::New<GxCamera>(0, 0, 100, 50);
  ASSERT_EQ(seen.size(), 3u);
  for (GxCamera* c : seen) EXPECT_EQ(c, cam.get());
}

TEST_F(CameraGeometry, DisplaySpriteSitsAtTheViewportCentre) {
  auto cam = rt::New<GxCamera>(10, 20);
  // Position plus half the size: 10 + 640 / 2 = 330 across and 20 + 360 / 2 = 200 down.
  EXPECT_DOUBLE_EQ(cam->flashSprite->x, 330);
  EXPECT_DOUBLE_EQ(cam->flashSprite->y, 200);
  cam->setPosition(-5, 7);
  EXPECT_DOUBLE_EQ(cam->flashSprite->x, 315);
  EXPECT_DOUBLE_EQ(cam->flashSprite->y, 187);
  // The window scale moves and scales it all.
  GxG::scaleMode->scale->set(2, 3);
  // Changing the scale object does not by itself update the camera, so the test calls for the
  // resize and then for the new sprite position.
  cam->onResize();
  CameraAccess::updateFlashSpritePosition(*cam);
  // Both parts are multiplied by the window scale: x is -5 * 2 plus half the width, 320 * 2 = 640,
  // and y is 7 * 3 plus 180 * 3 = 540.
  EXPECT_DOUBLE_EQ(cam->flashSprite->x, -5 * 2 + 640);
  EXPECT_DOUBLE_EQ(cam->flashSprite->y, 7 * 3 + 540);
  EXPECT_DOUBLE_EQ(cam->totalScaleX, 2);
  EXPECT_DOUBLE_EQ(cam->totalScaleY, 3);
  EXPECT_DOUBLE_EQ(cam->canvas->scaleY, 3);
}

TEST_F(CameraGeometry, CanvasIsShiftedAndScaledForTheZoom) {
  auto cam = rt::New<GxCamera>();
  cam->set_zoom(2);
  // The hidden margin is moved out in scaled pixels: the view offset 160 times zoom 2 gives -320,
  // and 90 times 2 gives -180.
  EXPECT_DOUBLE_EQ(cam->canvas->x, -320);
  EXPECT_DOUBLE_EQ(cam->canvas->y, -180);
  EXPECT_DOUBLE_EQ(cam->canvas->scaleX, 2);
  EXPECT_DOUBLE_EQ(cam->canvas->scaleY, 2);
  // The clip keeps the unzoomed viewport.
  EXPECT_DOUBLE_EQ(CameraAccess::_scrollRect(*cam)->scrollRect->width, 640);
}

TEST_F(CameraGeometry, ColourAlphaAngleAndVisibility) {
  auto cam = rt::New<GxCamera>();
  cam->set_color(gx::GxColor(int32_t(0xFF336699)));
  ASSERT_TRUE(cam->canvas->colorTransform);
  // Each colour channel becomes a multiplier from 0 to 1 by dividing it by 255.
  EXPECT_DOUBLE_EQ(cam->canvas->colorTransform->redMultiplier, 0x33 / 255.0);
  EXPECT_DOUBLE_EQ(cam->canvas->colorTransform->greenMultiplier, 0x66 / 255.0);
  EXPECT_DOUBLE_EQ(cam->canvas->colorTransform->blueMultiplier, 0x99 / 255.0);

  // The setter returns the value it was given, while the field and the canvas get it limited to
  // the range 0 to 1.
  EXPECT_DOUBLE_EQ(cam->set_alpha(2), 2);
  EXPECT_DOUBLE_EQ(cam->alpha, 1);
  EXPECT_DOUBLE_EQ(cam->canvas->alpha, 1);
  cam->set_alpha(-1);
  EXPECT_DOUBLE_EQ(cam->alpha, 0);
  cam->set_alpha(0.25);
  EXPECT_DOUBLE_EQ(cam->canvas->alpha, 0.25);

  cam->set_angle(30);
  // The angle goes to the outer display sprite, so the clip turns together with the picture.
  EXPECT_DOUBLE_EQ(cam->flashSprite->rotation, 30);

  cam->set_visible(false);
  EXPECT_FALSE(cam->visible);
  EXPECT_FALSE(cam->flashSprite->visible);
}

TEST_F(CameraGeometry, FollowLerpIsBoundedByTheUpdateRate) {
  auto cam = rt::New<GxCamera>();
  // The upper bound is the 60 / 120 = 0.5 seen at construction and the lower bound is 0. Unlike
  // set_alpha, this setter returns the limited value.
  EXPECT_DOUBLE_EQ(cam->set_followLerp(1), 0.5);
  EXPECT_DOUBLE_EQ(cam->set_followLerp(-1), 0);
  EXPECT_DOUBLE_EQ(cam->set_followLerp(0.04), 0.04);
}

TEST_F(CameraGeometry, WritesByNameRunTheSetters) {
  auto cam = rt::New<GxCamera>();
  rt::Value v(cam);
  // setProperty goes through set_zoom, so the scale and the view offsets change along with the
  // field.
  rt::setProperty(v, "zoom", rt::Value(2.0));
  EXPECT_DOUBLE_EQ(cam->scaleX, 2);
  EXPECT_DOUBLE_EQ(cam->viewOffsetX, 160);
  rt::setProperty(v, "x", rt::Value(10));
  EXPECT_DOUBLE_EQ(cam->flashSprite->x, 330);
  rt::setProperty(v, "angle", rt::Value(45));
  EXPECT_DOUBLE_EQ(cam->flashSprite->rotation, 45);
  rt::setProperty(v, "followLerp", rt::Value(3));
  EXPECT_DOUBLE_EQ(cam->followLerp, 0.5);
  // A plain write only stores.
  rt::setField(v, "zoom", rt::Value(3.0));
  EXPECT_DOUBLE_EQ(cam->zoom, 3);
  // The scale still belongs to zoom 2, because storing the field alone skips the work of the
  // setter.
  EXPECT_DOUBLE_EQ(cam->scaleX, 2);
  EXPECT_EQ(rt::getProperty(v, "width").asInt(), 640);
  EXPECT_TRUE(rt::getProperty(v, "_fxFlashComplete").isNull());
  EXPECT_FALSE(rt::getStatic(rt::classValueOf<GxCamera>(), "defaultCameras").isNull());
}

TEST_F(CameraGeometry, FollowStylesByName) {
  const rt::EnumInfo* styles = rt::resolveEnum("gx.GxCameraFollowStyle");
  ASSERT_NE(styles, nullptr);
  EXPECT_EQ(styles->names().size(), 6u);
  // The position of a style in the enum is part of what is checked, so reordering the styles
  // breaks this test even if their names stay.
  EXPECT_EQ(styles->create("TOPDOWN_TIGHT"), rt::Value(rt::EnumTraits<gx::GxCameraFollowStyle>::info().at(3)));
  EXPECT_EQ(styles->create("LOCKON").as<rt::EnumValue>()->index(), 0);
}

}  // namespace
}  // namespace gxtest

// The cameras under the real game loop: the front end the game object calls
// at start, at every update, draw and state switch.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"
#include "platform/bitmap/Graphics.h"
#include "tests/engine/core/GameFixture.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/engine/render/access/GxCameraAccess.h"

using gxtest::GameBaseAccess;

namespace {

using gx::GxCamera;
using gx::GxG;
using gxtest::CameraAccess;

class CameraLoop : public gxtest::GameTest {
 protected:
  void SetUp() override {
    gxtest::GameTest::SetUp();
    gxtest::GameOptions o;
    o.width = 640;
    o.height = 360;
    o.updateRate = 60;
    o.drawRate = 60;
    o.record = false;
    makeGame(o);
    frame(1000.0 / 60);
  }
};

TEST_F(CameraLoop, TheGameStartsWithOneMainCameraBelowTheInput) {
  auto& cams = *GxG::cameras;
  ASSERT_EQ(cams.list.size(), 1u);
  rt::Ref<GxCamera> main = cams.list[0];
  EXPECT_EQ(GxG::camera, main);
  EXPECT_EQ(main->width, 640);
  EXPECT_EQ(main->height, 360);
  EXPECT_EQ(main->flashSprite->get_parent(), game.get());
  EXPECT_LT(game->getChildIndex(main->flashSprite), game->getChildIndex(GameBaseAccess::_inputContainer(*game)));
  // Each draw clears the canvas and fills the opaque background again.
  const size_t commands = main->canvasGraphics()->commands().size();
  EXPECT_GT(commands, 0u);
  frame(1000.0 / 60);
  EXPECT_EQ(main->canvasGraphics()->commands().size(), commands);
}

TEST_F(CameraLoop, UpdatesRunTheEffectsOncePerStep) {
  int calls = 0;
  GxG::cameras->flash(gx::GxColor(gx::GxColor::WHITE), 0.04, rt::fn([&calls](rt::Args) {
                        ++calls;
                        return rt::Value();
                      }));
  frame(1000.0 / 60);
  EXPECT_NEAR(CameraAccess::_fxFlashAlpha(*GxG::camera), 1 - (1 / 60.0) / 0.04, 1e-9);
  frame(1000.0 / 60);
  EXPECT_EQ(calls, 0);
  frame(1000.0 / 60);
  EXPECT_EQ(calls, 1);
  frame(1000.0 / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraLoop, AStateSwitchLeavesOneNewCameraWithTheOldColour) {
  auto& cams = *GxG::cameras;
  rt::Ref<GxCamera> oldMain = GxG::camera;
  cams.set_bgColor(gx::GxColor(int32_t(0xFF204060)));
  auto hud = cams.add(rt::New<GxCamera>());
  hud->bgColor = gx::GxColor(0);
  GxCamera::_defaultCameras = rt::newArray();  // a screen's own default list
  GxG::switchState(rt::New<gxtest::RecState>());
  frame(1000.0 / 60);
  ASSERT_EQ(cams.list.size(), 1u);
  EXPECT_NE(GxG::camera, oldMain);
  EXPECT_FALSE(oldMain->exists);
  EXPECT_FALSE(hud->exists);
  EXPECT_EQ(int32_t(GxG::camera->bgColor), int32_t(0xFF204060));
  EXPECT_EQ(GxCamera::_defaultCameras.get(), cams.defaults.get());
  // Only the new camera's sprite, the input container and the tray remain.
  EXPECT_EQ(game->get_numChildren(), 3);
}

}  // namespace

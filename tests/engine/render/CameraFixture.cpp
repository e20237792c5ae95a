/*
 * Puts the engine into a known state before each camera test and clears it afterwards, with two
 * helpers to step a camera and count callbacks. SetUp boots the modules first, then resets the
 * front ends, then writes the sizes, rates and seed that the tests' numbers rest on. These are
 * global, so SetUp writes them again for each test and a test may change them freely.
 */
#include "CameraFixture.h"

#include "engine/core/BaseScaleMode.h"
#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/math/GxRandom.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"

namespace gxtest {

void CameraTest::SetUp() {
  platform::bootGeom();
  platform::bootBitmap();
  platform::bootDisplay();
  gx::bootBase();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::resetFacade();
  gx::resetRender();
  gx::GxG::width = gx::GxG::initialWidth = 640;
  gx::GxG::height = gx::GxG::initialHeight = 360;
  gx::GxG::updateFramerate = 120;
  gx::GxG::initialZoom = 1;
  gx::GxCamera::defaultZoom = 1;
  gx::GxG::renderTile = true;
  gx::GxG::renderBlit = false;
  gx::GxG::scaleMode->scale->set(1, 1);
  gx::GxG::random = rt::New<gx::GxRandom>(12345);
  // The game object without its start-up: only the display tree the front
  // end places cameras in.
  game = rt::Ref<gx::GxGame>(new gx::GxGame());
  game->platform::Sprite::construct();
  GameBaseAccess::_inputContainer(*game) = rt::New<platform::Sprite>();
  game->addChild(GameBaseAccess::_inputContainer(*game));
  gx::GxG::game = game;
}

void CameraTest::TearDown() {
  game = nullptr;
  gx::resetFacade();
  gx::resetRender();
}

void CameraTest::updates(gx::GxCamera& camera, int n, double elapsed) {
  for (int i = 0; i < n; ++i) camera.update(elapsed);
}

rt::Ref<rt::Function> CameraTest::counter(int& calls) {
  // The counter is captured by reference, so the caller's int must outlive every call of the
  // returned function.
  return rt::fn([&calls](rt::Args) {
    ++calls;
    return rt::Value();
  });
}

}  // namespace gxtest

/*
 * Puts the engine's modules and global statics into a known state around each test. SetUp boots
 * the modules before resetting them, and creates the camera last, once the catalogue and game size
 * are in place. TearDown destroys the camera while the facade still holds it, then resets and
 * restores the real catalogue.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/KitAssetCatalogue.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"

namespace gxtest {

void RenderTest::SetUp() {
  gx::bootBase();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::resetFacade();
  gx::resetRender();
  gx::resetGraphics();
  assets = std::make_shared<FakeCatalogue>();
  gx::BitmapFrontEnd::setAssets(assets);
  gx::GxG::renderTile = true;
  gx::GxG::renderBlit = false;
  gx::GxG::width = 1280;
  gx::GxG::height = 720;
  mainCamera();
}

void RenderTest::TearDown() {
  if (gx::GxG::camera) gx::GxG::camera->destroy();
  gx::resetGraphics();
  gx::BitmapFrontEnd::setAssets(std::make_shared<gx::KitAssetCatalogue>());
  gx::resetRender();
  gx::resetFacade();
}

rt::Ref<gx::GxCamera> RenderTest::mainCamera(int32_t width, int32_t height) {
  // A test may call this again for another size; the previous camera is destroyed before it is
  // replaced.
  if (gx::GxG::camera) gx::GxG::camera->destroy();
  auto camera = rt::New<gx::GxCamera>(0, 0, width, height, 1.0);
  gx::GxG::camera = camera;
  gx::GxCamera::_defaultCameras->items = {rt::Value(camera)};
  return camera;
}

}  // namespace gxtest

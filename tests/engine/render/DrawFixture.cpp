/*
 * Starts the engine modules for each drawing test, resets their shared state around it and builds
 * small graphics, frames and cameras. Tests queue frames into a camera, then read the resulting
 * batches from its draw stack. Cameras must be destroyed before the render state is reset, because
 * their stacks point into it.
 */
#include "tests/engine/render/DrawFixture.h"

#include "engine/core/BaseScaleMode.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/shader/Boot.h"

namespace gxtest {

void DrawTest::SetUp() {
  platform::bootShader();
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootGraphics();
  gx::bootRender();
  gx::resetFacade();
  gx::resetRender();
  gx::GxDrawBaseItem::drawCalls = 0;
  // Window pixels = game pixels.
  gx::GxG::scaleMode->scale->set(1, 1);
}

void DrawTest::TearDown() {
  for (const auto& c : cameras_) c->destroy();
  cameras_.clear();
  gx::resetFacade();
  gx::resetRender();
  gx::resetGraphics();
}

rt::Ref<gx::GxGraphic> DrawTest::graphic(int32_t w, int32_t h, uint32_t argb) {
  auto bmp = rt::New<platform::BitmapData>(w, h, true, int32_t(argb));
  return rt::New<gx::GxGraphic>(std::nullopt, bmp);
}

rt::Ref<gx::GxFrame> DrawTest::frame(const rt::Ref<gx::GxGraphic>& g, double x, double y, double w, double h) {
  auto f = rt::New<gx::GxFrame>(g.get());
  f->set_frame(gx::GxRect::get(x, y, w, h));
  // Source size equals the region and the offset is zero, so the frame counts as untrimmed.
  f->sourceSize = gx::GxPoint::get(w, h);
  f->offset = gx::GxPoint::get();
  return f;
}

rt::Ref<gx::GxFrame> DrawTest::frame(const rt::Ref<gx::GxGraphic>& g) {
  return frame(g, 0, 0, g->width, g->height);
}

// The caller must add the camera to cameras_ for tear-down to destroy it.
rt::Ref<gx::GxCamera> DrawTest::camera(int32_t w, int32_t h) { return rt::New<gx::GxCamera>(0, 0, w, h, 1.0); }

std::vector<gx::GxDrawQuadsItem*> DrawTest::items(const gx::GxCamera& c) {
  std::vector<gx::GxDrawQuadsItem*> out;
  // The cast is unchecked, so this is valid only while the stack holds quad batches alone.
  for (gx::GxDrawBaseItem* i = c._headOfDrawStack; i; i = i->next) out.push_back(static_cast<gx::GxDrawQuadsItem*>(i));
  return out;
}

}  // namespace gxtest

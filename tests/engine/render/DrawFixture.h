#pragma once
// Test support for cameras and draw batches: booted engine modules, graphics
// made from generated bitmaps, and frames queued straight into a camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/GxMatrix.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxDrawQuadsItem.h"

namespace gxtest {

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A graphic over a new w x h bitmap of one colour (straight ARGB).
  static rt::Ref<gx::GxGraphic> graphic(int32_t w, int32_t h, uint32_t argb = 0xFFFFFFFFu);
  // A frame of the graphic's region (x, y, w, h).
  static rt::Ref<gx::GxFrame> frame(const rt::Ref<gx::GxGraphic>& g, double x, double y, double w, double h);
  // The whole graphic.
  static rt::Ref<gx::GxFrame> frame(const rt::Ref<gx::GxGraphic>& g);
  static rt::Ref<gx::GxCamera> camera(int32_t w, int32_t h);

  // The camera's items of this frame in drawing order.
  static std::vector<gx::GxDrawQuadsItem*> items(const gx::GxCamera& c);

  // Cameras made by the test; their draw stacks are emptied at tear-down,
  // before the item store is.
  std::vector<rt::Ref<gx::GxCamera>> cameras_;
};

}  // namespace gxtest

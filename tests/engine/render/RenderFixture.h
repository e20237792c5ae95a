#pragma once
// Shared set-up of the object and sprite tests: the modules booted, the
// facade's statics fresh for every test, tile render mode, a 1280 x 720 game,
// a fresh graphics cache over a fake asset catalogue, and one main camera.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/GxCamera.h"
#include "tests/engine/graphics/GraphicsFixtures.h"

namespace gxtest {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A camera of the given size at zoom 1, made the main and only default one.
  rt::Ref<gx::GxCamera> mainCamera(int32_t width = 640, int32_t height = 360);
  std::shared_ptr<FakeCatalogue> assets;
};

}  // namespace gxtest

#pragma once
// A draw test on a real GL 3.3 context (Xvfb with Mesa's software GL): one
// context per suite, the GL back end and the renderer made for each test.
// Skipped where no context opens. Programs using it link gxtest_draw_fixture
// and gxtest_gpu_fixtures.
#include <memory>

#include "platform/gpu/GlBackend.h"
#include "platform/gpu/Renderer.h"
#include "tests/engine/render/DrawFixture.h"
#include "tests/platform/gpu/Fixtures.h"

namespace gxtest {

class GlDrawTest : public DrawTest {
 protected:
  static void SetUpTestSuite() {
    if (!context) context = new gputest::GlContext();
  }
  static void TearDownTestSuite() {
    delete context;
    context = nullptr;
  }
  void SetUp() override {
    if (!context->gl) GTEST_SKIP() << "no GL 3.3 core context (run under xvfb-run)";
    DrawTest::SetUp();
    backend = std::make_unique<platform::gpu::GlBackend>();
    renderer = std::make_unique<platform::gpu::Renderer>(*backend);
  }
  void TearDown() override {
    if (!backend) return;
    renderer.reset();
    backend.reset();
    DrawTest::TearDown();
  }

  static inline gputest::GlContext* context = nullptr;
  std::unique_ptr<platform::gpu::GlBackend> backend;
  std::unique_ptr<platform::gpu::Renderer> renderer;
};

}  // namespace gxtest

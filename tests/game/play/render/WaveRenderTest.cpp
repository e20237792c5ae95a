// A gradient drawn through the wave shader on the GL back end, read back and
// compared with the shader's coordinate function on the CPU.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/play/WiggleEffect.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/Renderer.h"
#include "tests/engine/render/GlDrawFixture.h"
#include "tests/game/play/access/WiggleEffectAccess.h"
#include "tests/platform/gpu/Fixtures.h"

using gametest::WiggleEffectAccess;

namespace {

using namespace platform::gpu;

constexpr int kSize = 128;
constexpr int kTex = 64;
// The largest channel value is 63 * 4 = 252, which still fits a byte; raising kTex or kStep alone
// would spill into the next channel.
constexpr int kStep = 4;  // one gradient step per texel

class WaveRender : public gxtest::GlDrawTest {};

TEST_F(WaveRender, AGradientThroughTheWavyShapeMatchesTheCpuReference) {
  // Red counts texels across, green down.
  auto bmp = rt::New<platform::BitmapData>(kTex, kTex, true, 0);
  // Texel (10, 20) gets red 40 and green 80, so a colour read back tells which texel was sampled.
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x) bmp->setPixel32(x, y, int32_t(0xFF000000u | uint32_t(x * kStep) << 16 | uint32_t(y * kStep) << 8));
  auto g = rt::New<gx::GxGraphic>(std::nullopt, bmp);
  rt::Ref<game::WiggleEffect> wave = rt::New<game::WiggleEffect>();
  wave->set_effectType(game::WiggleEffectType::WAVY);
  wave->set_waveFrequency(5);
  wave->set_waveSpeed(2);
  wave->set_waveAmplitude(0.1);
  // This 0.5 and the speed, frequency and amplitude above are repeated as literals in the
  // shiftedCoord call below; change both together.
  wave->update(0.5);

  rt::Ref<gx::GxCamera> c = camera(kSize, kSize);
  c->bgColor = gx::GxColor(int32_t(0xFF000000u));
  c->clearDrawStack();
  c->canvasGraphics()->clear();
  c->fill(gx::GxColor(0), false, 1);
  gx::GxMatrix m;
  m.setTo(1, 0, 0, 1, 0, 0);
  c->drawPixels(frame(g), nullptr, m, nullptr, std::nullopt, false, WiggleEffectAccess::shader(*wave));
  c->render();
  renderer->beginFrame(kSize, kSize, 0);
  renderer->pushObject({});
  renderer->drawList(c->canvasGraphics()->drawList());
  renderer->popObject();
  renderer->endFrame();
  const auto pixels = backend->readPixels(0, 0, kTex, kTex, kSize);

  int compared = 0;
  for (int py = 0; py < kTex; ++py) {
    for (int px = 0; px < kTex; ++px) {
      const auto at = game::WiggleShader::shiftedCoord(1, (px + 0.5) / kTex, (py + 0.5) / kTex, 0.5, 2, 5, 0.1);
      const double ty = at[1] * kTex;
      if (ty < 0 || ty >= kTex) continue;  // sampled outside the picture: the wrap is the kit's
      const uint32_t got = pixels[size_t(py * kTex + px)];
      // Red is checked against the unshifted column, so the wave may move samples only up or down.
      EXPECT_NEAR(double((got >> 16) & 0xFF), px * kStep, kStep + 1) << px << "," << py;
      // A ty of 20.7 lies in texel 20 and expects green 80; the tolerance of 5 admits a
      // neighbouring texel, 76 or 84, plus one level of rounding.
      EXPECT_NEAR(double((got >> 8) & 0xFF), std::floor(ty) * kStep, kStep + 1) << px << "," << py;
      ++compared;
    }
  }
  // More than 2048 of the 4096 pixels must have been compared, so the skips above cannot let the
  // test pass on little or nothing.
  EXPECT_GT(compared, kTex * kTex / 2);
}

}  // namespace

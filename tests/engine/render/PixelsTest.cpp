// Camera batches through the GL back end (Xvfb + Mesa's software GL), read
// back and compared within 2/255 per channel: the blend table, the engine
// shader's colour transform, and NEAREST against smoothed sampling.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/GxGraphicsShader.h"
#include "platform/bitmap/Graphics.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/Renderer.h"
#include "tests/engine/render/GlDrawFixture.h"
#include "tests/platform/gpu/Fixtures.h"

using gx::GxCamera;
using platform::BlendMode;
using namespace platform::gpu;

namespace {

constexpr int kSize = 128;

// The channels are cut from an 0xRRGGBB value and compared with fractions scaled by 255; an alpha
// byte on top is ignored. The added 1e-9 keeps floating-point rounding from failing a difference
// of exactly 2.
void expectRgb(uint32_t got, double r, double g, double b, const std::string& what) {
  const double want[3] = {r, g, b};
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(double((got >> shifts[i]) & 0xFF), want[i] * 255, 2.0 + 1e-9) << what << " channel " << i;
}

class Pixels : public gxtest::GlDrawTest {
 protected:

  rt::Ref<GxCamera> cam(uint32_t bg) {
    cameras_.push_back(camera(kSize, kSize));
    cameras_.back()->bgColor = gx::GxColor(int32_t(bg));
    return cameras_.back();
  }

  // The front end's lock, the draws, render and unlock; then the canvas on
  // the GL back end.
  void show(GxCamera& c, const std::function<void()>& draw) {
    // Anything left from an earlier show of the same camera must go first; the sampling test below
    // calls this twice on one camera.
    c.clearDrawStack();
    c.canvasGraphics()->clear();
    const uint32_t bg = c.bgColor.pixel();
    // The colour goes in without its alpha byte, which is passed apart as a fraction: 0xFF808080
    // becomes 0x808080 and 1.0.
    c.fill(gx::GxColor(int32_t(bg & 0xFFFFFF)), false, (bg >> 24) / 255.0);
    draw();
    // The draws of the callback reach the canvas through render(), so it has to run before the
    // canvas's draw list is read below.
    c.render();
    c.drawFX();
    renderer->beginFrame(kSize, kSize, 0);
    renderer->pushObject({});
    renderer->drawList(c.canvasGraphics()->drawList());
    renderer->popObject();
    renderer->endFrame();
  }

  uint32_t pixel(int x, int y) { return backend->readPixels(x, y, 1, 1, kSize)[0]; }
};

}  // namespace

TEST_F(Pixels, BlendModesOverOpaqueGrey) {
  auto texel = graphic(1, 1, 0x80FF8000u);  // straight (1, 0.5, 0, 0.5)
  auto f = frame(texel);
  struct Row {
    std::optional<BlendMode> blend;
    double r, g, b;
  };
  // Source over grey: 0.5 * (1, 0.5, 0) + 0.5 * 0.5 in each channel.
  const double N[3] = {0.75, 0.5, 0.25};
  // With the premultiplied texel s = (0.5, 0.25, 0), its alpha 0.5 and the grey d = 0.5, ADD is s
  // + d, MULTIPLY s * d + d * (1 - 0.5), SCREEN s + d * (1 - s), DARKEN the minimum, LIGHTEN the
  // maximum and SUBTRACT d - s. Green under MULTIPLY is 0.25 * 0.5 + 0.25 = 0.375. The modes from
  // ALPHA on are expected to match normal blending.
  const Row rows[] = {
      {std::nullopt, N[0], N[1], N[2]},   {BlendMode::NORMAL, N[0], N[1], N[2]},
      {BlendMode::ADD, 1, 0.75, 0.5},     {BlendMode::MULTIPLY, 0.5, 0.375, 0.25},
      {BlendMode::SCREEN, 0.75, 0.625, 0.5}, {BlendMode::DARKEN, 0.5, 0.25, 0},
      {BlendMode::LIGHTEN, 0.5, 0.5, 0.5}, {BlendMode::SUBTRACT, 0, 0.25, 0.5},
      {BlendMode::ALPHA, N[0], N[1], N[2]}, {BlendMode::DIFFERENCE, N[0], N[1], N[2]},
      {BlendMode::ERASE, N[0], N[1], N[2]}, {BlendMode::HARDLIGHT, N[0], N[1], N[2]},
      {BlendMode::INVERT, N[0], N[1], N[2]}, {BlendMode::LAYER, N[0], N[1], N[2]},
      {BlendMode::OVERLAY, N[0], N[1], N[2]}, {BlendMode::SHADER, N[0], N[1], N[2]},
  };
  auto c = cam(0xFF808080u);
  gx::GxMatrix m;
  show(*c, [&] {
    // Sixteen rows fill a 4 by 4 grid of 32-pixel cells, each with an 8 by 8 square at its top
    // left; the gaps leave room for the background probe at (20, 20) and the extra pair at (112,
    // 112).
    for (size_t i = 0; i < std::size(rows); ++i) {
      m.setTo(8, 0, 0, 8, double(i % 4) * 32, double(i / 4) * 32);
      c->drawPixels(f, nullptr, m, nullptr, rows[i].blend);
    }
    // A normal item right after a subtracting one blends normally again.
    m.setTo(8, 0, 0, 8, 112, 112);
    c->drawPixels(f, nullptr, m, nullptr, BlendMode::SUBTRACT);
    m.setTo(8, 0, 0, 8, 112, 112);
    c->drawPixels(f, nullptr, m, nullptr, std::nullopt);
  });
  for (size_t i = 0; i < std::size(rows); ++i) {
    const int x = int(i % 4) * 32 + 4, y = int(i / 4) * 32 + 4;
    expectRgb(pixel(x, y), rows[i].r, rows[i].g, rows[i].b,
              rows[i].blend ? rt::toValue(*rows[i].blend).toString() : std::string("none"));
  }
  expectRgb(pixel(20, 20), 0.5, 0.5, 0.5, "background");
  // Grey minus the texel is (0, 0.25, 0.5); the normal texel over that.
  expectRgb(pixel(116, 116), 0.5 + 0, 0.25 + 0.125, 0.25, "normal after subtract");
}

TEST_F(Pixels, ColourOffsetsSpareTransparentTexelsAndFollowTheSpriteAlpha) {
  auto clear = graphic(1, 1, 0x00000000u);
  auto blue = graphic(1, 1, 0x800000FFu);  // straight (0, 0, 1, 0.5)
  auto redOffset = rt::New<platform::ColorTransform>(1, 1, 1, 1, 255, 0, 0, 0);
  auto halfRedOffset = rt::New<platform::ColorTransform>(1, 1, 1, 0.5, 255, 0, 0, 0);
  auto c = cam(0xFF000000u);
  gx::GxMatrix m;
  show(*c, [&] {
    m.setTo(16, 0, 0, 16, 0, 0);
    c->drawPixels(frame(clear), nullptr, m, redOffset);
    m.setTo(16, 0, 0, 16, 32, 0);
    // The straight colour becomes (1, 0, 1) and the alpha 0.5 * 0.5 = 0.25, so the result over
    // black is (0.25, 0, 0.25).
    c->drawPixels(frame(blue), nullptr, m, halfRedOffset);
  });
  // An offset added without regard to the texel's alpha would paint this square red.
  expectRgb(pixel(8, 8), 0, 0, 0, "transparent texel with a red offset");
  expectRgb(pixel(40, 8), 0.25, 0, 0.25, "offset texel at sprite alpha 0.5");
}

TEST_F(Pixels, NearestKeepsAHardEdgeAndAntialiasingRamps) {
  auto bmp = rt::New<platform::BitmapData>(2, 1, true, 0);
  bmp->setPixel32(0, 0, int32_t(0xFFFF0000u));
  bmp->setPixel32(1, 0, int32_t(0xFF0000FFu));
  auto g = rt::New<gx::GxGraphic>(std::nullopt, bmp);
  auto f = frame(g);
  auto c = cam(0xFF000000u);
  gx::GxMatrix m;
  m.setTo(8, 0, 0, 8, 0, 0);
  show(*c, [&] { c->drawPixels(f, nullptr, m); });
  auto row = backend->readPixels(0, 2, 16, 1, kSize);
  for (int x = 0; x < 16; ++x) expectRgb(row[size_t(x)], x < 8 ? 1 : 0, 0, x < 8 ? 0 : 1, "nearest");
  show(*c, [&] { c->drawPixels(f, nullptr, m, nullptr, std::nullopt, true); });
  row = backend->readPixels(0, 2, 16, 1, kSize);
  expectRgb(row[0], 1, 0, 0, "smoothed left end");
  expectRgb(row[15], 0, 0, 1, "smoothed right end");
  for (int x = 4; x < 12; ++x) {
    // Each texel is 8 pixels wide, so the texel centres lie at 4 and 12 and the blend runs between
    // them; pixel 4 is sampled at its own centre 4.5, giving t = 0.0625.
    const double t = (x + 0.5 - 4) / 8;
    expectRgb(row[size_t(x)], 1 - t, 0, t, "smoothed ramp");
  }
}

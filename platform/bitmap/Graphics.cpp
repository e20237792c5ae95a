#include "platform/bitmap/Graphics.h"

#include <cmath>

#include "platform/bitmap/VectorScene.h"

namespace platform {

namespace {

std::vector<int32_t> intsOf(const rt::Value& v) {
  std::vector<int32_t> out;
  if (auto* a = v.as<rt::Array>())
    for (const rt::Value& e : a->items) out.push_back(rt::toInt32(e.asNumber()));
  return out;
}

std::vector<double> doublesOf(const rt::Value& v) {
  std::vector<double> out;
  if (auto* a = v.as<rt::Array>())
    for (const rt::Value& e : a->items) out.push_back(rt::valueToFloat(e));
  return out;
}

}  // namespace

void Graphics::clear() { commands_.clear(); }

void Graphics::lineStyle(double thickness, int32_t color, double alpha, bool pixelHinting, LineScaleMode scaleMode,
                         CapsStyle caps, JointStyle joints, double miterLimit) {
  commands_.push_back(gfx::LineStyle{thickness, uint32_t(color) & 0xFFFFFF, alpha, pixelHinting, scaleMode, caps, joints,
                                     miterLimit});
}

void Graphics::beginFill(int32_t color, double alpha) {
  commands_.push_back(gfx::BeginFill{uint32_t(color) & 0xFFFFFF, alpha});
}

void Graphics::beginGradientFill(GradientType type, const std::vector<int32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const rt::Ref<Matrix>& matrix, SpreadMethod spread,
                                 InterpolationMethod interpolation, double focalPointRatio) {
  gfx::BeginGradientFill g{type, {}, {}, {}, Affine::of(matrix.get()), spread, interpolation, focalPointRatio};
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  for (size_t i = 0; i < n; ++i) {
    g.colors.push_back(uint32_t(colors[i]) & 0xFFFFFF);
    g.alphas.push_back(alphas[i]);
    g.ratios.push_back(ratios[i]);
  }
  commands_.push_back(std::move(g));
}

void Graphics::endFill() { commands_.push_back(gfx::EndFill{}); }
void Graphics::moveTo(double x, double y) { commands_.push_back(gfx::MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { commands_.push_back(gfx::LineTo{x, y}); }
void Graphics::curveTo(double cx, double cy, double x, double y) { commands_.push_back(gfx::CurveTo{cx, cy, x, y}); }
void Graphics::drawRect(double x, double y, double w, double h) { commands_.push_back(gfx::DrawRect{x, y, w, h}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  commands_.push_back(gfx::DrawRoundRect{x, y, w, h, ew, eh});
}
void Graphics::drawCircle(double x, double y, double r) {
  commands_.push_back(gfx::DrawEllipse{x - r, y - r, 2 * r, 2 * r});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
  commands_.push_back(gfx::DrawEllipse{x, y, w, h});
}

gfx::Extent Graphics::extent() const { return gfx::extentOf(gfx::interpret(commands_), false); }

rt::Ref<Rectangle> Graphics::getBounds() const {
  gfx::Extent e = extent();
  if (e.empty) return rt::New<Rectangle>();
  return rt::New<Rectangle>(e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0);
}

GX_DEFINE_CLASS(Graphics, "stagekit.display.Graphics") {
  c.method("clear", &Graphics::clear)
      .method("lineStyle", &Graphics::lineStyle,
              {NAN, 0, 1.0, false, rt::Value(), rt::Value(), rt::Value(), 3.0})
      .method("beginFill", &Graphics::beginFill, {0, 1.0})
      .methodFn("beginGradientFill",
                [](Graphics& g, rt::Args a) {
                  g.beginGradientFill(rt::fromValue<GradientType>(rt::arg(a, 0)), intsOf(rt::arg(a, 1)),
                                      doublesOf(rt::arg(a, 2)), doublesOf(rt::arg(a, 3)),
                                      rt::fromValue<rt::Ref<Matrix>>(rt::arg(a, 4)),
                                      rt::fromValue<SpreadMethod>(rt::arg(a, 5)),
                                      rt::fromValue<InterpolationMethod>(rt::arg(a, 6)),
                                      rt::valueToFloat(rt::arg(a, 7)));
                  return rt::Value();
                })
      .method("endFill", &Graphics::endFill)
      .method("moveTo", &Graphics::moveTo)
      .method("lineTo", &Graphics::lineTo)
      .method("curveTo", &Graphics::curveTo)
      .method("drawRect", &Graphics::drawRect)
      .method("drawRoundRect", &Graphics::drawRoundRect, {rt::Value(), rt::Value(), rt::Value(), rt::Value(),
                                                           rt::Value(), NAN})
      .method("drawCircle", &Graphics::drawCircle)
      .method("drawEllipse", &Graphics::drawEllipse)
      .method("getBounds", &Graphics::getBounds);
}

}  // namespace platform

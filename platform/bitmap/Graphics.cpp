/*
 * Records drawing calls in two places: an ordered command list, and a draw list for the GPU.
 * Vector calls append a command and set vectorArt_; quads and triangles go to the draw list, and
 * markGpu then appends references to the new entries, so one list keeps the order of both kinds.
 * Solid rectangles go to both. Each appended command raises changes_, and the extent is worked out
 * from the commands only when asked for.
 */
#include "platform/bitmap/Graphics.h"

#include <cmath>

#include "platform/bitmap/VectorScene.h"
#include "platform/shader/BlendTable.h"

namespace platform {

namespace {

// A value that is not an array gives an empty list, which leaves a gradient without stops.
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

// The extent tracker and its count of fed commands must be reset along with the list; a stale
// count would make extent() skip the first new commands. changes_ goes up instead of back to 0, so
// a count taken before the clear does not match afterwards.
void Graphics::clear() {
  commands_.clear();
  extentTracker_.reset();
  extentCommands_ = 0;
  raster_ = Raster{};
  gpu_.clear();
  vectorArt_ = false;
  lineActive_ = false;
  ++changes_;
}

void Graphics::push(gfx::GraphicsCommand c) {
  commands_.push_back(std::move(c));
  ++changes_;
}

// before is the draw list's command count from just ahead of a draw. With before 2 and 3 commands
// now, one GpuDraw with index 2 is pushed; if the draw added no command, nothing is pushed. The
// indices stay valid because clear() empties both lists together.
void Graphics::markGpu(size_t before, bool solid) {
  for (size_t i = before; i < gpu_.commands.size(); ++i) push(gfx::GpuDraw{uint32_t(i), solid});
}

void Graphics::lineStyle(double thickness, int32_t color, double alpha, bool pixelHinting, LineScaleMode scaleMode,
                         CapsStyle caps, JointStyle joints, double miterLimit) {
  push(gfx::LineStyle{thickness, uint32_t(color) & 0xFFFFFF, alpha, pixelHinting, scaleMode, caps, joints, miterLimit});
  // A NaN thickness, also the default for script callers, turns the stroke off. A thickness of 0
  // still counts as an active line.
  lineActive_ = !std::isnan(thickness);
}

void Graphics::beginFill(int32_t color, double alpha) {
  // The mask drops the colour's top byte, so 0xFF112233 becomes 0x112233 and opacity comes from
  // alpha alone.
  push(gfx::BeginFill{uint32_t(color) & 0xFFFFFF, alpha});
  gpu_.beginFill(uint32_t(color) & 0xFFFFFF, alpha);
}

void Graphics::beginGradientFill(GradientType type, const std::vector<int32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const rt::Ref<Matrix>& matrix, SpreadMethod spread,
                                 InterpolationMethod interpolation, double focalPointRatio) {
  gfx::BeginGradientFill g{type, {}, {}, {}, Affine::of(matrix.get()), spread, interpolation, focalPointRatio};
  // The shortest list sets the number of stops: 3 colours, 2 alphas and 3 ratios give 2 stops, and
  // the extra entries are ignored.
  size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
  for (size_t i = 0; i < n; ++i) {
    g.colors.push_back(uint32_t(colors[i]) & 0xFFFFFF);
    g.alphas.push_back(alphas[i]);
    g.ratios.push_back(ratios[i]);
  }
  push(std::move(g));
  // The gradient is recorded only as a vector command. Ending the draw list's fill keeps an
  // earlier solid colour from being applied to rectangles drawn under the gradient.
  gpu_.endFill();
  vectorArt_ = true;
}

void Graphics::endFill() {
  push(gfx::EndFill{});
  gpu_.endFill();
}
void Graphics::moveTo(double x, double y) {
  push(gfx::MoveTo{x, y});
  vectorArt_ = true;
}
void Graphics::lineTo(double x, double y) {
  push(gfx::LineTo{x, y});
  vectorArt_ = true;
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
  push(gfx::CurveTo{cx, cy, x, y});
  vectorArt_ = true;
}
void Graphics::drawRect(double x, double y, double w, double h) {
  push(gfx::DrawRect{x, y, w, h});
  // The command count tells markGpu which entries are new; the vertex count tells whether the
  // rectangle was taken at all. A rectangle with zero, negative or NaN size adds no vector art
  // unless a line is active.
  const size_t before = gpu_.commands.size(), vertices = gpu_.vertices.size();
  gpu_.drawRect(x, y, w, h);
  // A rectangle the draw list did not take (no solid fill) or that is
  // stroked is vector art.
  if (lineActive_ || (gpu_.vertices.size() == vertices && w > 0 && h > 0)) vectorArt_ = true;
  markGpu(before, true);
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  push(gfx::DrawRoundRect{x, y, w, h, ew, eh});
  vectorArt_ = true;
}
void Graphics::drawCircle(double x, double y, double r) {
  // A circle is stored as the ellipse in its bounding box: centre 10, 10 with radius 4 becomes 6,
  // 6, 8, 8.
  push(gfx::DrawEllipse{x - r, y - r, 2 * r, 2 * r});
  vectorArt_ = true;
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
  push(gfx::DrawEllipse{x, y, w, h});
  vectorArt_ = true;
}

void Graphics::beginShaderFill(const rt::Ref<Shader>& shader, const rt::Ref<Matrix>&) {
  // Changes only the draw list's state; the command list gains an entry once a later draw adds a
  // command.
  gpu_.beginShaderFill(shader.get());
}

void Graphics::drawQuads(const rt::Ref<FloatVector>& rects, const rt::Ref<IntVector>& indices,
                         const rt::Ref<FloatVector>& transforms) {
  const size_t before = gpu_.commands.size();
  gpu_.drawQuads(rects.get(), indices.get(), transforms.get());
  markGpu(before, false);
}

void Graphics::beginBitmapFill(const rt::Ref<BitmapData>& bitmap, const rt::Ref<Matrix>&, bool repeat, bool smooth) {
  gpu_.beginBitmapFill(bitmap.get(), repeat, smooth);
}

void Graphics::drawTriangles(const rt::Ref<FloatVector>& vertices, const rt::Ref<IntVector>& indices,
                             const rt::Ref<FloatVector>& uvtData, const std::string&) {
  const size_t before = gpu_.commands.size();
  gpu_.drawTriangles(vertices.get(), indices.get(), uvtData.get());
  markGpu(before, false);
}

void Graphics::overrideBlendMode(BlendMode mode) { gpu_.overrideBlendMode(gpuBlendIndex(mode)); }

// Converts a mode to the draw list's blend number. NORMAL and values beyond the table give
// kBlendNone.
int32_t gpuBlendIndex(BlendMode mode) {
  if (mode == BlendMode::NORMAL) return gpu::kBlendNone;
  // The two numberings differ (this enumeration starts with NORMAL); match by name.
  static const std::vector<int32_t> table = [] {
    // Built once, on the first call that needs it. Entry i belongs to the enumerator with value i:
    // ADD is 1, so table[1] holds the number found for the name "ADD".
    std::vector<int32_t> t;
    for (const std::string& n : rt::EnumTraits<BlendMode>::info().names()) t.push_back(gpu::blendModeIndex(n.c_str()));
    return t;
  }();
  size_t i = size_t(mode);
  return i < table.size() ? table[i] : gpu::kBlendNone;
}

gfx::Extent Graphics::extent() const {
  // Feeds only commands added since the last call: after 5 were fed and 2 more pushed, it feeds
  // those at 5 and 6. This works because commands are only appended, or all removed by clear().
  for (; extentCommands_ < commands_.size(); ++extentCommands_) extentTracker_.feed(commands_[extentCommands_]);
  return extentTracker_.extent();
}

rt::Ref<Rectangle> Graphics::getBounds() const {
  gfx::Extent e = extent();
  // Nothing drawn gives a default Rectangle. Otherwise the corners become a size: x0 2 and x1 10
  // give x 2 and width 8.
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
                  // The three lists arrive as script arrays, so they are converted to plain
                  // vectors here, element by element.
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
      .method("getBounds", &Graphics::getBounds)
      .method("beginShaderFill", &Graphics::beginShaderFill)
      .method("drawQuads", &Graphics::drawQuads)
      .method("beginBitmapFill", &Graphics::beginBitmapFill, {rt::Value(), rt::Value(), true, false})
      .method("drawTriangles", &Graphics::drawTriangles, {rt::Value(), rt::Value(), rt::Value(), "none"})
      .method("overrideBlendMode", &Graphics::overrideBlendMode);
}

}  // namespace platform

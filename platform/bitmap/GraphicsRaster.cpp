// Rasterising a Graphics command list over Cairo.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/bitmap/Graphics.h"
#include "platform/bitmap/PixelMath.h"
#include "platform/bitmap/VectorScene.h"

namespace platform {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

double unit(double v) { return std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0); }
double channel(uint32_t rgb, int shift) { return double(rgb >> shift & 0xFF) / 255.0; }

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

void addStop(cairo_pattern_t* p, double offset, double r, double g, double b, double a) {
  cairo_pattern_add_color_stop_rgba(p, offset, r, g, b, a);
}

// Cairo blends stops in stored (sRGB) values; for LINEAR_RGB the span
// between two stops gets intermediate stops computed in linear light.
void addStops(cairo_pattern_t* p, const gfx::BeginGradientFill& g) {
  constexpr int kSteps = 16;
  for (size_t i = 0; i < g.colors.size(); ++i) {
    double off = std::clamp(g.ratios[i], 0.0, 255.0) / 255.0;
    uint32_t c = g.colors[i];
    if (i > 0 && g.interpolation == InterpolationMethod::LINEAR_RGB) {
      double prevOff = std::clamp(g.ratios[i - 1], 0.0, 255.0) / 255.0;
      uint32_t pc = g.colors[i - 1];
      for (int k = 1; k < kSteps; ++k) {
        double t = double(k) / kSteps;
        auto mix = [&](int shift) {
          return toSrgb(toLinear(channel(pc, shift)) * (1 - t) + toLinear(channel(c, shift)) * t);
        };
        addStop(p, prevOff + (off - prevOff) * t, mix(16), mix(8), mix(0),
                unit(g.alphas[i - 1]) * (1 - t) + unit(g.alphas[i]) * t);
      }
    }
    addStop(p, off, channel(c, 16), channel(c, 8), channel(c, 0), unit(g.alphas[i]));
  }
}

// False when the gradient cannot paint (no stops, singular box).
bool setGradient(cairo_t* cr, const gfx::BeginGradientFill& g) {
  if (g.colors.empty()) return false;
  Affine inv;
  if (!g.matrix.inverse(inv)) return false;
  std::unique_ptr<cairo_pattern_t, PatternDeleter> p(
      g.type == GradientType::RADIAL
          ? cairo_pattern_create_radial(std::clamp(g.focalPointRatio, -1.0, 1.0) * 819.2, 0, 0, 0, 0, 819.2)
          : cairo_pattern_create_linear(-819.2, 0, 819.2, 0));
  addStops(p.get(), g);
  cairo_pattern_set_extend(p.get(), g.spread == SpreadMethod::REFLECT  ? CAIRO_EXTEND_REFLECT
                                    : g.spread == SpreadMethod::REPEAT ? CAIRO_EXTEND_REPEAT
                                                                       : CAIRO_EXTEND_PAD);
  // A pattern's matrix maps user space to pattern space: the box's inverse.
  cairo_matrix_t pm;
  cairo_matrix_init(&pm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
  cairo_pattern_set_matrix(p.get(), &pm);
  cairo_set_source(cr, p.get());
  return true;
}

void buildPath(cairo_t* cr, const gfx::Path& path) {
  cairo_new_path(cr);
  for (const gfx::Segment& s : path) {
    switch (s.kind) {
      case gfx::Segment::Move: cairo_move_to(cr, s.x, s.y); break;
      case gfx::Segment::Line: cairo_line_to(cr, s.x, s.y); break;
      case gfx::Segment::Cubic: cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x, s.y); break;
      case gfx::Segment::Close: cairo_close_path(cr); break;
    }
  }
}

void stroke(cairo_t* cr, const gfx::LineStyle& s, const cairo_matrix_t& ctm) {
  cairo_set_source_rgba(cr, channel(s.rgb, 16), channel(s.rgb, 8), channel(s.rgb, 0), unit(s.alpha));
  cairo_set_line_cap(cr, s.caps == CapsStyle::NONE     ? CAIRO_LINE_CAP_BUTT
                         : s.caps == CapsStyle::SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, s.joints == JointStyle::MITER   ? CAIRO_LINE_JOIN_MITER
                          : s.joints == JointStyle::BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                          : CAIRO_LINE_JOIN_ROUND);
  cairo_set_miter_limit(cr, std::max(1.0, std::isnan(s.miterLimit) ? 3.0 : s.miterLimit));
  // Thickness 0 is a hairline: one destination pixel wide. A stroke that
  // does not scale is also measured in destination pixels.
  bool devicePixels = !(s.thickness > 0) || s.scaleMode == LineScaleMode::NONE;
  if (devicePixels) cairo_identity_matrix(cr);  // the path stays where it was built
  cairo_set_line_width(cr, s.thickness > 0 ? s.thickness : 1.0);
  cairo_stroke(cr);
  cairo_set_matrix(cr, &ctm);
}

// Composites the premultiplied scratch pixels (rows `stride` bytes apart)
// onto target at area, in straight alpha. Pixels the drawing left at alpha 0
// are not touched.
void composite(BitmapData& target, const unsigned char* data, int stride, const PixelRect& area,
               const ColorTransform* ct, BlendMode blend) {
  const pixel::Compositor put(ct, blend, target.get_transparent());
  uint32_t* dst = target.mutablePixels();
  const size_t tw = size_t(target.get_width());
  bool changed = false;
  for (int32_t j = 0; j < area.h; ++j) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(j) * size_t(stride));
    uint32_t* row = dst + size_t(area.y + j) * tw + size_t(area.x);
    for (int32_t i = 0; i < area.w; ++i) {
      uint32_t p = src[i];
      uint32_t a = p >> 24;
      if (a == 0) continue;
      auto un = [&](int shift) { return std::min<uint32_t>(255, ((p >> shift & 0xFF) * 255 + a / 2) / a); };
      uint32_t s = a == 255 ? p : pixel::pack(a, un(16), un(8), un(0));
      row[i] = put(s, row[i]);
      changed = true;
    }
  }
  if (changed) target.touch();
}

// Bit for bit: the kept scratch is reused only for the very same matrix.
bool sameMatrix(const Affine& a, const Affine& b) {
  const double x[] = {a.a, a.b, a.c, a.d, a.tx, a.ty}, y[] = {b.a, b.b, b.c, b.d, b.tx, b.ty};
  return std::memcmp(x, y, sizeof x) == 0;
}

bool sameArea(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The same rows, cut short on the right: the kept scratch's left part serves
// (a sprite drawn into its own bitmap, then into a narrower one). Cairo clips
// at a scratch's edge, so where a slanted edge crosses the narrower cut a
// pixel there can differ by a level or two from painting the area afresh.
bool narrowerFromTheLeft(const PixelRect& kept, const PixelRect& area) {
  return area.x == kept.x && area.y == kept.y && area.h == kept.h && area.w < kept.w;
}

// Below this many paint ops painting again is cheaper than keeping a copy
// (a canvas redrawn every frame would only copy); above this many pixels the
// copy costs too much memory.
constexpr size_t kKeepOps = 64;
constexpr int64_t kKeepPixels = int64_t(1) << 22;

}  // namespace

void Graphics::drawInto(BitmapData& target, const Affine& m, const ColorTransform* ct, BlendMode blend,
                        const PixelRect& clip) const {
  if (commands_.empty() || !target.hasPixels() || !m.isFinite() || m.determinant() == 0) return;
  const bool kept = !raster_.pixels.empty() && raster_.changes == changes_;
  std::vector<gfx::PaintOp> ops;
  gfx::Extent e = raster_.extent;
  if (!kept) {
    ops = gfx::interpret(commands_);
    e = gfx::extentOf(ops, true);
    if (ops.empty() || e.empty) return;
  }
  // The destination pixels the drawing can reach, with a pixel for antialiasing.
  double xs[4] = {m.mapX(e.x0, e.y0), m.mapX(e.x1, e.y0), m.mapX(e.x0, e.y1), m.mapX(e.x1, e.y1)};
  double ys[4] = {m.mapY(e.x0, e.y0), m.mapY(e.x1, e.y0), m.mapY(e.x0, e.y1), m.mapY(e.x1, e.y1)};
  double x0 = std::floor(*std::min_element(xs, xs + 4)) - 1, x1 = std::ceil(*std::max_element(xs, xs + 4)) + 1;
  double y0 = std::floor(*std::min_element(ys, ys + 4)) - 1, y1 = std::ceil(*std::max_element(ys, ys + 4)) + 1;
  PixelRect bound = clip.intersect(target.bounds());
  x0 = std::max(x0, double(bound.x)), y0 = std::max(y0, double(bound.y));
  x1 = std::min(x1, double(bound.right())), y1 = std::min(y1, double(bound.bottom()));
  if (!(x1 > x0) || !(y1 > y0)) return;
  PixelRect area{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
  if (kept && sameMatrix(raster_.matrix, m) &&
      (sameArea(raster_.area, area) || narrowerFromTheLeft(raster_.area, area))) {
    composite(target, raster_.pixels.data(), raster_.stride, area, ct, blend);
    return;
  }
  if (kept) ops = gfx::interpret(commands_);
  rasterise(target, m, ops, e, area, ct, blend);
}

void Graphics::rasterise(BitmapData& target, const Affine& m, const std::vector<gfx::PaintOp>& ops,
                         const gfx::Extent& e, const PixelRect& area, const ColorTransform* ct,
                         BlendMode blend) const {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.w, area.h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  cairo_matrix_t ctm;
  cairo_matrix_init(&ctm, m.a, m.b, m.c, m.d, m.tx - area.x, m.ty - area.y);
  cairo_set_matrix(cr.get(), &ctm);
  // Overlapping subpaths cancel, as in the display kit.
  cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
  for (const gfx::PaintOp& op : ops) {
    buildPath(cr.get(), op.path);
    if (op.stroke) {
      stroke(cr.get(), *op.stroke, ctm);
    } else if (op.solid) {
      const gfx::BeginFill& f = *op.solid;
      cairo_set_source_rgba(cr.get(), channel(f.rgb, 16), channel(f.rgb, 8), channel(f.rgb, 0), unit(f.alpha));
      cairo_fill(cr.get());
    } else if (op.gradient && setGradient(cr.get(), *op.gradient)) {
      cairo_fill(cr.get());
    }
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  composite(target, data, stride, area, ct, blend);
  raster_.pixels.clear();
  if (ops.size() < kKeepOps || int64_t(area.w) * area.h > kKeepPixels) return;
  raster_.changes = changes_;
  raster_.extent = e;
  raster_.matrix = m;
  raster_.area = area;
  raster_.stride = stride;
  raster_.pixels.assign(data, data + size_t(stride) * size_t(area.h));
}

}  // namespace platform

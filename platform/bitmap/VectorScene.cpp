#include "platform/bitmap/VectorScene.h"

#include <algorithm>
#include <cmath>

namespace platform::gfx {

namespace {

// The 4-arc approximation of an ellipse: control points at this fraction of
// the radii.
constexpr double kKappa = 0.5522847498307936;

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

class Interpreter {
 public:
  std::vector<PaintOp> ops;

  void beginFill(const BeginFill* solid, const BeginGradientFill* gradient) {
    flush();
    solid_ = solid, gradient_ = gradient;
  }
  void endFill() {
    flush();
    solid_ = nullptr, gradient_ = nullptr;
  }
  void lineStyle(const LineStyle& s) {
    closeStroke();
    line_ = std::isnan(s.thickness) ? nullptr : &s;
    if (line_) stroke_.push_back(Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_});
  }
  void moveTo(double x, double y) {
    add(Segment{Segment::Move, 0, 0, 0, 0, x, y});
    startX_ = penX_ = x, startY_ = penY_ = y;
  }
  void lineTo(double x, double y) {
    ensureStart();
    add(Segment{Segment::Line, 0, 0, 0, 0, x, y});
    penX_ = x, penY_ = y;
  }
  // A quadratic curve as the equivalent cubic.
  void curveTo(double cx, double cy, double x, double y) {
    ensureStart();
    double x1 = penX_ + 2.0 / 3.0 * (cx - penX_), y1 = penY_ + 2.0 / 3.0 * (cy - penY_);
    double x2 = x + 2.0 / 3.0 * (cx - x), y2 = y + 2.0 / 3.0 * (cy - y);
    add(Segment{Segment::Cubic, x1, y1, x2, y2, x, y});
    penX_ = x, penY_ = y;
  }
  void rect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    close(x, y);
  }
  void roundRect(double x, double y, double w, double h, double ew, double eh) {
    if (std::isnan(eh)) eh = ew;
    double rx = std::clamp(std::abs(ew) / 2, 0.0, std::abs(w) / 2), ry = std::clamp(std::abs(eh) / 2, 0.0, std::abs(h) / 2);
    if (!(rx > 0) || !(ry > 0)) return rect(x, y, w, h);
    double kx = rx * kKappa, ky = ry * kKappa, r = x + w, b = y + h;
    moveTo(x + rx, y);
    lineTo(r - rx, y);
    cubic(r - rx + kx, y, r, y + ry - ky, r, y + ry);
    lineTo(r, b - ry);
    cubic(r, b - ry + ky, r - rx + kx, b, r - rx, b);
    lineTo(x + rx, b);
    cubic(x + rx - kx, b, x, b - ry + ky, x, b - ry);
    lineTo(x, y + ry);
    cubic(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    close(x + rx, y);
  }
  void ellipse(double x, double y, double w, double h) {
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * kKappa, ky = ry * kKappa;
    moveTo(cx + rx, cy);
    cubic(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubic(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubic(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubic(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    close(cx + rx, cy);
  }
  void finish() { flush(); }

 private:
  void cubic(double x1, double y1, double x2, double y2, double x, double y) {
    add(Segment{Segment::Cubic, x1, y1, x2, y2, x, y});
    penX_ = x, penY_ = y;
  }
  void close(double x, double y) {
    add(Segment{Segment::Close, 0, 0, 0, 0, x, y});
    penX_ = x, penY_ = y;
  }
  // A path that starts with a line begins at the pen.
  void ensureStart() {
    if (fill_.empty()) fill_.push_back(Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_});
    if (line_ && stroke_.empty()) stroke_.push_back(Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_});
  }
  void add(const Segment& s) {
    if (solid_ || gradient_) fill_.push_back(s);
    if (line_) stroke_.push_back(s);
  }
  static bool draws(const Path& p) {
    return std::any_of(p.begin(), p.end(), [](const Segment& s) { return s.kind != Segment::Move; });
  }
  void closeStroke() {
    if (line_ && draws(stroke_)) strokes_.push_back(PaintOp{nullptr, nullptr, line_, std::move(stroke_)});
    stroke_.clear();
  }
  void flush() {
    if ((solid_ || gradient_) && draws(fill_)) ops.push_back(PaintOp{solid_, gradient_, nullptr, std::move(fill_)});
    fill_.clear();
    closeStroke();
    for (PaintOp& s : strokes_) ops.push_back(std::move(s));
    strokes_.clear();
    if (line_) stroke_.push_back(Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_});
  }

  const BeginFill* solid_ = nullptr;
  const BeginGradientFill* gradient_ = nullptr;
  const LineStyle* line_ = nullptr;
  Path fill_, stroke_;
  std::vector<PaintOp> strokes_;
  double penX_ = 0, penY_ = 0, startX_ = 0, startY_ = 0;
};

}  // namespace

std::vector<PaintOp> interpret(const std::vector<GraphicsCommand>& commands) {
  Interpreter in;
  for (const GraphicsCommand& cmd : commands) {
    std::visit(Overloaded{
                   [&](const BeginFill& c) { in.beginFill(&c, nullptr); },
                   [&](const BeginGradientFill& c) { in.beginFill(nullptr, &c); },
                   [&](const EndFill&) { in.endFill(); },
                   [&](const LineStyle& c) { in.lineStyle(c); },
                   [&](const MoveTo& c) { in.moveTo(c.x, c.y); },
                   [&](const LineTo& c) { in.lineTo(c.x, c.y); },
                   [&](const CurveTo& c) { in.curveTo(c.cx, c.cy, c.x, c.y); },
                   [&](const DrawRect& c) { in.rect(c.x, c.y, c.w, c.h); },
                   [&](const DrawRoundRect& c) { in.roundRect(c.x, c.y, c.w, c.h, c.ellipseWidth, c.ellipseHeight); },
                   [&](const DrawEllipse& c) { in.ellipse(c.x, c.y, c.w, c.h); },
                   [&](const GpuDraw&) {},
               },
               cmd);
  }
  in.finish();
  return std::move(in.ops);
}

void Extent::add(double x, double y, double pad) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (empty) {
    x0 = x - pad, y0 = y - pad, x1 = x + pad, y1 = y + pad;
    empty = false;
    return;
  }
  x0 = std::min(x0, x - pad), y0 = std::min(y0, y - pad);
  x1 = std::max(x1, x + pad), y1 = std::max(y1, y + pad);
}

Extent extentOf(const std::vector<PaintOp>& ops, bool forRaster) {
  Extent e;
  for (const PaintOp& op : ops) {
    double pad = 0;
    if (op.stroke) {
      double half = op.stroke->thickness > 0 ? op.stroke->thickness / 2 : 0.5;
      pad = half;
      if (forRaster) {
        double reach = op.stroke->joints == JointStyle::MITER ? std::max(op.stroke->miterLimit, 1.0) : 1.0;
        pad = half * std::max(reach, M_SQRT2);
      }
    }
    // A move counts only when something is drawn from it.
    const Segment* pendingMove = nullptr;
    for (const Segment& s : op.path) {
      if (s.kind == Segment::Move) {
        pendingMove = &s;
        continue;
      }
      if (pendingMove) e.add(pendingMove->x, pendingMove->y, pad), pendingMove = nullptr;
      if (s.kind == Segment::Cubic) {
        // The curve lies within the hull of its control points.
        e.add(s.x1, s.y1, pad);
        e.add(s.x2, s.y2, pad);
      }
      e.add(s.x, s.y, pad);
    }
  }
  return e;
}

}  // namespace platform::gfx

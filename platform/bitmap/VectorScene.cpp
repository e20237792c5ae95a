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

// Turns commands into paint ops. With keepPaths off it builds no paths and
// no ops and only keeps the extent of what has been drawn so far, which the
// running form (ExtentTracker) feeds command by command.
class Interpreter {
 public:
  explicit Interpreter(bool keepPaths = true) : keepPaths_(keepPaths) {}

  std::vector<PaintOp> ops;
  Extent extent;  // of every drawn segment so far, strokes padded as extentOf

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
    if (line_) {
      stroke_.pad = s.thickness > 0 ? s.thickness / 2 : 0.5;
      pushStroke(Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_});
    }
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
  // A path being built; `drawn` once it holds more than moves. A move counts
  // in the extent only when something is drawn from it.
  struct OpenPath {
    Path segments;
    size_t count = 0;
    bool drawn = false;
    double pad = 0;
    double moveX = 0, moveY = 0;
    bool hasPendingMove = false;
    // A rectangle's path (a move, three lines and a close) fits without
    // growing: drawings are mostly many small shapes.
    void reset(bool keepPaths) {
      segments.clear();
      if (keepPaths && segments.capacity() == 0) segments.reserve(6);
      count = 0, drawn = false, hasPendingMove = false;
    }
  };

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
    if (fill_.count == 0) push(fill_, Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_}, filling());
    if (line_ && stroke_.count == 0) pushStroke(Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_});
  }
  bool filling() const { return solid_ || gradient_; }
  void add(const Segment& s) {
    if (filling()) push(fill_, s, true);
    if (line_) pushStroke(s);
  }
  void pushStroke(const Segment& s) { push(stroke_, s, true); }
  // counted: whether the segment belongs to something that gets painted.
  void push(OpenPath& p, const Segment& s, bool counted) {
    if (keepPaths_) p.segments.push_back(s);
    ++p.count;
    if (s.kind == Segment::Move) {
      p.moveX = s.x, p.moveY = s.y, p.hasPendingMove = true;
      return;
    }
    p.drawn = true;
    if (!counted) return;
    if (p.hasPendingMove) extent.add(p.moveX, p.moveY, p.pad), p.hasPendingMove = false;
    if (s.kind == Segment::Cubic) {
      // The curve lies within the hull of its control points.
      extent.add(s.x1, s.y1, p.pad);
      extent.add(s.x2, s.y2, p.pad);
    }
    extent.add(s.x, s.y, p.pad);
  }
  void closeStroke() {
    if (keepPaths_ && line_ && stroke_.drawn) strokes_.push_back(PaintOp{nullptr, nullptr, line_, std::move(stroke_.segments)});
    stroke_.reset(keepPaths_);
  }
  void flush() {
    if (keepPaths_ && filling() && fill_.drawn)
      ops.push_back(PaintOp{solid_, gradient_, nullptr, std::move(fill_.segments)});
    fill_.reset(keepPaths_);
    closeStroke();
    for (PaintOp& s : strokes_) ops.push_back(std::move(s));
    strokes_.clear();
    if (line_) pushStroke(Segment{Segment::Move, 0, 0, 0, 0, penX_, penY_});
  }

  bool keepPaths_;
  const BeginFill* solid_ = nullptr;
  const BeginGradientFill* gradient_ = nullptr;
  const LineStyle* line_ = nullptr;
  OpenPath fill_, stroke_;
  std::vector<PaintOp> strokes_;
  double penX_ = 0, penY_ = 0, startX_ = 0, startY_ = 0;
};

void feed(Interpreter& in, const GraphicsCommand& cmd) {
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

}  // namespace

std::vector<PaintOp> interpret(const std::vector<GraphicsCommand>& commands) {
  Interpreter in;
  for (const GraphicsCommand& cmd : commands) feed(in, cmd);
  in.finish();
  return std::move(in.ops);
}

// The interpreter keeps pointers to the fill and line style commands; the
// tracker's commands may move (the list grows), so it hands the interpreter
// copies that stay put.
struct ExtentTracker::State {
  Interpreter in{false};
  LineStyle line;
  BeginFill fill;
};

ExtentTracker::ExtentTracker() : state_(std::make_unique<State>()) {}
ExtentTracker::~ExtentTracker() = default;

// In place: a drawing cleared every frame (a camera's canvas) must not
// allocate for it.
void ExtentTracker::reset() { *state_ = State{}; }

void ExtentTracker::feed(const GraphicsCommand& cmd) {
  State& s = *state_;
  if (const auto* line = std::get_if<LineStyle>(&cmd)) {
    s.line = *line;
    s.in.lineStyle(s.line);
  } else if (std::holds_alternative<BeginFill>(cmd) || std::holds_alternative<BeginGradientFill>(cmd)) {
    s.in.beginFill(&s.fill, nullptr);
  } else {
    gfx::feed(s.in, cmd);
  }
}

Extent ExtentTracker::extent() const { return state_->in.extent; }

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

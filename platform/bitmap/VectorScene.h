#pragma once
// The command list turned into what gets painted: fills (each with its paint
// and its closed outline) and strokes (each with its line style), in painting
// order. A fill runs from beginFill to endFill (or the next fill, or the end
// of the list) and is painted before the strokes drawn during it.
#include <memory>
#include <vector>

#include "platform/bitmap/GraphicsCommand.h"

namespace platform::gfx {

struct Segment {
  enum Kind : uint8_t { Move, Line, Cubic, Close } kind;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;  // control points only for Cubic
};
using Path = std::vector<Segment>;

// Points into the command list it came from; valid while that list is unchanged.
struct PaintOp {
  const BeginFill* solid = nullptr;          // a fill with a colour, or
  const BeginGradientFill* gradient = nullptr;  // a fill with a gradient, or
  const LineStyle* stroke = nullptr;         // a stroke
  Path path;
};

std::vector<PaintOp> interpret(const std::vector<GraphicsCommand>& commands);

struct Extent {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void add(double x, double y, double pad);
};

// The extent of everything painted, in the commands' own space. Strokes add
// half their thickness (a hairline half a pixel); with forRaster they add
// what miter joints and square caps may reach as well.
Extent extentOf(const std::vector<PaintOp>& ops, bool forRaster);

// extentOf(interpret(commands), false) kept up to date as commands arrive one
// by one, so reading the bounds of a growing drawing costs only what was added.
class ExtentTracker {
 public:
  ExtentTracker();
  ~ExtentTracker();
  void reset();
  void feed(const GraphicsCommand& command);
  Extent extent() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::gfx

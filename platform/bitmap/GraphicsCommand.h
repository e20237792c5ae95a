#pragma once
// The command list of Graphics: what was called, in order. The vector half
// lives here; the GPU half (quads, triangles, shader fills) adds its own
// alternatives to GraphicsCommand.
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/bitmap/GraphicsStyles.h"
#include "platform/geom/Affine.h"

namespace platform::gfx {

struct BeginFill {
  uint32_t rgb;
  double alpha;
};
struct BeginGradientFill {
  GradientType type;
  std::vector<uint32_t> colors;
  std::vector<double> alphas;
  std::vector<double> ratios;  // 0..255
  Affine matrix;               // gradient box: -819.2 .. 819.2 on x
  SpreadMethod spread;
  InterpolationMethod interpolation;
  double focalPointRatio;
};
struct EndFill {};
struct LineStyle {
  double thickness;  // NaN: no line
  uint32_t rgb;
  double alpha;
  bool pixelHinting;
  LineScaleMode scaleMode;
  CapsStyle caps;
  JointStyle joints;
  double miterLimit;
};
struct MoveTo {
  double x, y;
};
struct LineTo {
  double x, y;
};
struct CurveTo {  // quadratic
  double cx, cy, x, y;
};
struct DrawRect {
  double x, y, w, h;
};
struct DrawRoundRect {
  double x, y, w, h, ellipseWidth, ellipseHeight;
};
struct DrawEllipse {
  double x, y, w, h;
};

// The place of a GPU draw (a command of the Graphics' draw list) among the
// vector commands; the vector rasteriser skips it. `solid` marks the
// rectangles of a solid fill, which the vector commands hold as well.
struct GpuDraw {
  uint32_t command;
  bool solid;
};

using GraphicsCommand =
    std::variant<BeginFill, BeginGradientFill, EndFill, LineStyle, MoveTo, LineTo, CurveTo, DrawRect, DrawRoundRect,
                 DrawEllipse, GpuDraw>;

}  // namespace platform::gfx

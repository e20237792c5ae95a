#pragma once
// The vector drawing interface of a display object: one command list, kept
// until clear(), rasterised over Cairo when the owner is drawn into a bitmap.
// Its GPU half (shader fills with quads, bitmap fills with triangles, blend
// overrides) records into a draw list; solid rectangle fills go to both, so
// the stage draws them as quads while bitmaps still get them through Cairo.
// Rasterising paints the commands alone into a scratch surface of the area
// they cover and composites that in straight alpha, so pixels the drawing
// does not cover keep their exact value. The last scratch of a large drawing
// is kept: drawing the same commands under the same matrix over the same area
// again (a sprite redrawn into its bitmap frame after frame) composites it
// without painting again, and so does a narrower area of the same rows (its
// left part serves).
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/VectorScene.h"
#include "platform/shader/DrawList.h"
#include "runtime/Record.h"

namespace platform {

class Graphics : public rt::Object {
  GX_CLASS(Graphics, rt::Object)
 public:
  void clear();
  // A NaN thickness (the default) ends the line style: no strokes.
  void lineStyle(double thickness = NAN, int32_t color = 0, double alpha = 1, bool pixelHinting = false,
                 LineScaleMode scaleMode = LineScaleMode::NORMAL, CapsStyle caps = CapsStyle::ROUND,
                 JointStyle joints = JointStyle::ROUND, double miterLimit = 3);
  void beginFill(int32_t color = 0, double alpha = 1);
  // Colours (0xRRGGBB), alphas (0..1) and ratios (0..255) pair up by index;
  // extra entries of the longer lists are ignored. A null matrix is the
  // default gradient box (-819.2 .. 819.2 on x).
  void beginGradientFill(GradientType type, const std::vector<int32_t>& colors, const std::vector<double>& alphas,
                         const std::vector<double>& ratios, const rt::Ref<Matrix>& matrix = nullptr,
                         SpreadMethod spread = SpreadMethod::PAD,
                         InterpolationMethod interpolation = InterpolationMethod::RGB, double focalPointRatio = 0);
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // A quadratic curve from the pen through the control point's pull.
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void drawRect(double x, double y, double width, double height);
  // A NaN ellipse height takes the ellipse width.
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight = NAN);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);

  // GPU drawing. The shader's uniform values and input settings are taken
  // here; the matrix is accepted and not used.
  void beginShaderFill(const rt::Ref<Shader>& shader, const rt::Ref<Matrix>& matrix = nullptr);
  // One draw of the current shader fill: quad i is rect (rx, ry, rw, rh) in
  // texture pixels (indices[i] picks the rect when given) under transform i
  // (a, b, c, d, tx, ty); the attribute arrays are taken here. No endFill follows.
  void drawQuads(const rt::Ref<FloatVector>& rects, const rt::Ref<IntVector>& indices = nullptr,
                 const rt::Ref<FloatVector>& transforms = nullptr);
  void beginBitmapFill(const rt::Ref<BitmapData>& bitmap, const rt::Ref<Matrix>& matrix = nullptr, bool repeat = true,
                       bool smooth = false);
  // Culling is always none.
  void drawTriangles(const rt::Ref<FloatVector>& vertices, const rt::Ref<IntVector>& indices = nullptr,
                     const rt::Ref<FloatVector>& uvtData = nullptr, const std::string& culling = "none");
  // Later draws of this Graphics use the mode until the next call; clear ends it.
  void overrideBlendMode(BlendMode mode);

  const std::vector<gfx::GraphicsCommand>& commands() const { return commands_; }
  const gpu::DrawList& drawList() const { return gpu_; }
  // Vector content the GPU cannot draw as quads (paths, curves, strokes,
  // gradients): the stage rasterises it through Cairo into a texture.
  bool hasVectorArt() const { return vectorArt_; }
  // Moves whenever the commands change (the stage's cache of that texture).
  uint64_t changes() const { return changes_; }
  bool empty() const { return commands_.empty(); }
  // The drawing's bounds in its own space, strokes included (half their
  // thickness beyond the outline); (0, 0, 0, 0) when it paints nothing.
  rt::Ref<Rectangle> getBounds() const;
  // The same as a plain extent, for the owner's content bounds.
  gfx::Extent extent() const;
  // Rasterises the commands into target (see the class comment).
  void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                const PixelRect& clip) const;

 private:
  std::vector<gfx::GraphicsCommand> commands_;
  // The extent of commands_[0, extentCommands_), brought up to date on read:
  // owners read their bounds between draws (a graph placing each mark by the
  // width the earlier marks gave it), which must not interpret the whole list
  // every time.
  mutable gfx::ExtentTracker extentTracker_;
  mutable size_t extentCommands_ = 0;
  gpu::DrawList gpu_;
  bool vectorArt_ = false;
  bool lineActive_ = false;
  uint64_t changes_ = 0;
  // The last scratch surface kept (see the class comment); empty pixels
  // when none is.
  struct Raster {
    uint64_t changes = 0;
    gfx::Extent extent;  // for the raster, of the commands at `changes`
    Affine matrix;
    PixelRect area;
    int32_t stride = 0;
    std::vector<unsigned char> pixels;  // premultiplied ARGB32, as painted
  };
  mutable Raster raster_;
  // Paints the commands into a scratch of `area` and composites it; keeps the
  // scratch when the drawing is large enough to be worth it.
  void rasterise(BitmapData& target, const Affine& matrix, const std::vector<gfx::PaintOp>& ops,
                 const gfx::Extent& extent, const PixelRect& area, const ColorTransform* colorTransform,
                 BlendMode blendMode) const;

  void push(gfx::GraphicsCommand c);
  // Records a GpuDraw for each command the draw list gained.
  void markGpu(size_t before, bool solid);
};

// The GPU blend table's ordinal of a mode; NORMAL is "none" (-1).
int32_t gpuBlendIndex(BlendMode mode);

}  // namespace platform

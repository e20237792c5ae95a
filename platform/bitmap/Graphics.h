#pragma once
// The vector drawing interface of a display object: one command list, kept
// until clear(), rasterised over Cairo when the owner is drawn into a bitmap.
// Rasterising paints the commands alone into a scratch surface of the area
// they cover and composites that in straight alpha, so pixels the drawing
// does not cover keep their exact value.
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/VectorScene.h"
#include "runtime/Record.h"

namespace platform {

class Graphics : public rt::Object {
  GX_CLASS(Graphics, rt::Object)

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

  const std::vector<gfx::GraphicsCommand>& commands() const { return commands_; }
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
};

}  // namespace platform

#pragma once
// A batch of textured quads of one graphic, drawn with one kit call through
// the engine shader. Per quad it keeps 4 region values, 6 matrix values,
// 4 alphas and, only for items with a colour transform, 16 multipliers and
// 16 offsets. The arrays are emptied for reuse, never reallocated, and must
// stay unchanged until the kit has drawn the frame.
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/GxMatrix.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/render/GxGraphicsShader.h"
#include "platform/geom/ColorTransform.h"
#include "platform/shader/Vectors.h"

namespace gx {

class GxDrawQuadsItem final : public GxDrawBaseItem {
  GX_CLASS(GxDrawQuadsItem, GxDrawBaseItem)
 public:

  static constexpr int32_t VERTICES_PER_QUAD = 4;

  // The shader of the whole item; null uses the graphic's own.
  rt::Ref<GxGraphicsShader> shader;

  void construct();

  void reset() override;
  // Drops the arrays; the shader stays.
  void dispose() override;
  // Nothing for an empty item. A graphic destroyed while the item was
  // queued (no shader, disposed bitmap) is skipped with one diagnostic line.
  void render(GxCamera* camera) override;
  // Appends one quad: the frame's region, the matrix from frame space to
  // camera space, the sprite's colour transform (or none). Inline: every
  // sprite's draw ends here. One value at a time: the arrays are reserved,
  // and each append is then a store and a bump of the end, with no zero fill
  // first.
  void addQuad(const GxFrame& frame, const GxMatrix& matrix, const platform::ColorTransform* transform) override {
    const GxRect& r = *frame.frame;
    std::vector<double>& rd = rects->data;
    rd.push_back(r.x), rd.push_back(r.y), rd.push_back(r.width), rd.push_back(r.height);
    std::vector<double>& td = transforms->data;
    td.push_back(matrix.a), td.push_back(matrix.b), td.push_back(matrix.c), td.push_back(matrix.d);
    td.push_back(matrix.tx), td.push_back(matrix.ty);
    const double a = transform ? transform->alphaMultiplier : 1.0;
    std::vector<double>& ad = alphas->data;
    for (int i = 0; i < VERTICES_PER_QUAD; ++i) ad.push_back(a);
    alphasAllOne_ = alphasAllOne_ && a == 1.0;
    if (colored || hasColorOffsets) addColors(transform);
  }

  int32_t quadCount() const { return rects ? rects->get_length() / 4 : 0; }
  // Room for that many quads without colour transforms.
  void reserve(int32_t quads);

  // The graphics already reported as destroyed while queued (tests).
  static void resetReports();

 private:
  rt::Ref<platform::FloatVector> rects;
  rt::Ref<platform::FloatVector> transforms;
  rt::Ref<platform::FloatVector> alphas;
  // Made on first need.
  rt::Ref<platform::FloatVector> colorMultipliers;
  rt::Ref<platform::FloatVector> colorOffsets;
  // Every quad added since the last reset has alpha 1: the draw then
  // declares that its output alpha is the texture's.
  bool alphasAllOne_ = true;

  // A coloured item's per-vertex multipliers and offsets of one quad.
  void addColors(const platform::ColorTransform* transform);
};

}  // namespace gx

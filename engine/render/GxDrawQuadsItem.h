#pragma once
// A batch of textured quads of one graphic, drawn with one kit call through
// the engine shader. Per quad it keeps 4 region values, 6 matrix values,
// 4 alphas and, only for items with a colour transform, 16 multipliers and
// 16 offsets. The arrays are emptied for reuse, never reallocated, and must
// stay unchanged until the kit has drawn the frame.
#include "engine/render/GxDrawBaseItem.h"
#include "engine/render/GxGraphicsShader.h"
#include "platform/shader/Vectors.h"

namespace gx {

class GxDrawQuadsItem : public GxDrawBaseItem {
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
  // camera space, the sprite's colour transform (or none).
  void addQuad(const GxFrame& frame, const GxMatrix& matrix, const platform::ColorTransform* transform) override;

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
};

}  // namespace gx

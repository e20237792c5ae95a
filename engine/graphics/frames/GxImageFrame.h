#pragma once
// The single-frame collection: every sprite with a plain image or a solid
// colour draws from one. Collections are found again on their graphic, so the
// same graphic and region give the same collection for the graphic's life.
#include "engine/graphics/frames/GxFramesCollection.h"

namespace gx {

class GxImageFrame : public GxFramesCollection {
  GX_CLASS(GxImageFrame, GxFramesCollection)
 public:

  void construct(GxGraphic* parent, rt::Ref<GxPoint> border = nullptr);

  // The first frame, or null.
  rt::Ref<GxFrame> get_frame() const { return frames.empty() ? nullptr : frames.front(); }

  // A graphic source: a GxGraphic, a BitmapData or an asset id.
  static rt::Ref<GxImageFrame> fromImage(const rt::Value& source);
  static rt::Ref<GxImageFrame> fromRectangle(const rt::Value& source, const rt::Ref<GxRect>& region = nullptr);
  static rt::Ref<GxImageFrame> fromGraphic(GxGraphic* graphic, rt::Ref<GxRect> region = nullptr);
  static rt::Ref<GxImageFrame> fromFrame(const rt::Ref<GxFrame>& source);
  static rt::Ref<GxImageFrame> fromEmptyFrame(GxGraphic* graphic, const rt::Ref<GxRect>& frame);
  static rt::Ref<GxImageFrame> findFrame(GxGraphic* graphic, const rt::Ref<GxRect>& frameRect,
                                         const rt::Ref<GxPoint>& frameBorder = nullptr);
  static rt::Ref<GxImageFrame> findEmptyFrame(GxGraphic* graphic, const rt::Ref<GxRect>& frame);
  static rt::Ref<GxImageFrame> fromBitmapAddSpacesAndBorders(const rt::Value& source, const rt::Ref<GxPoint>& border,
                                                             const rt::Ref<GxRect>& region = nullptr);
  static rt::Ref<GxImageFrame> fromFrameAddSpacesAndBorders(const rt::Ref<GxFrame>& source,
                                                            const rt::Ref<GxPoint>& border);

  // Neither argument is released.
  bool equals(const rt::Ref<GxRect>& rect, const rt::Ref<GxPoint>& border) const;
  rt::Ref<GxFramesCollection> addBorder(const rt::Ref<GxPoint>& border) override;
  void destroy() override;
};

}  // namespace gx

#pragma once
// The padded copy of a graphic that the bordered image frames and tile sheets
// draw from: cached under the key derived from the source's key and the
// padding, made once (GxBitmapDataUtil::addSpacesAndBorders). Null when the
// source gives no graphic or the copy would be larger than a bitmap may be.
#include "engine/graphics/GxGraphic.h"
#include "engine/math/GxRect.h"

namespace gx {

rt::Ref<GxGraphic> paddedCopy(const rt::Value& source, const rt::Ref<GxPoint>& frameSize,
                              const rt::Ref<GxPoint>& spacing, const rt::Ref<GxPoint>& border,
                              const rt::Ref<GxRect>& region);

}  // namespace gx

#pragma once
// A text sprite's extra format over a span of code points; -1 stands for
// "no value" at either end (see GxText::applyFormats).
#include "engine/render/GxTextFormat.h"
#include "engine/util/GxRange.h"

namespace gx {

class GxTextFormatRange : public rt::Object {
  GX_CLASS(GxTextFormatRange, rt::Object)
 public:
  rt::Ref<GxRange<int32_t>> range;
  rt::Ref<GxTextFormat> format;

  void construct(rt::Ref<GxTextFormat> format0 = nullptr, int32_t start = 0, int32_t end = 0);
};

}  // namespace gx

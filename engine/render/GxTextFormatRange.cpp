/*
 * Ties a format to a new range object of its own. Start and end are stored unchecked, even when
 * reversed or negative.
 */
#include "engine/render/GxTextFormatRange.h"

namespace gx {

void GxTextFormatRange::construct(rt::Ref<GxTextFormat> format0, int32_t start, int32_t end) {
  rt::Object::construct();
  range = rt::New<GxRange<int32_t>>(start, end);
  format = std::move(format0);
}

GX_DEFINE_CLASS(GxTextFormatRange, "gx.text.GxTextFormatRange") {
  c.field("range", &GxTextFormatRange::range)
      .field("format", &GxTextFormatRange::format)
      .constructor<rt::Ref<GxTextFormat>, int32_t, int32_t>();
}

}  // namespace gx

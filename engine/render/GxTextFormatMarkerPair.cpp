/*
 * Stores a format and its marker exactly as given. Either may be null, because GxTextMarkup::parse
 * checks both before it uses a pair.
 */
#include "engine/render/GxTextFormatMarkerPair.h"

namespace gx {

void GxTextFormatMarkerPair::construct(rt::Ref<GxTextFormat> format0, std::optional<std::string> marker0) {
  rt::Object::construct();
  format = std::move(format0);
  marker = std::move(marker0);
}

GX_DEFINE_CLASS(GxTextFormatMarkerPair, "gx.text.GxTextFormatMarkerPair") {
  c.field("format", &GxTextFormatMarkerPair::format)
      .field("marker", &GxTextFormatMarkerPair::marker)
      .constructor<rt::Ref<GxTextFormat>, std::optional<std::string>>();
}

}  // namespace gx

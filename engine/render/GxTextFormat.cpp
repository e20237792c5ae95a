/*
 * Builds the look of one text stretch around a freshly made text field format, so no two instances
 * built here share one.
 */
#include "engine/render/GxTextFormat.h"

namespace gx {

void GxTextFormat::construct(std::optional<int32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                             std::optional<int32_t> borderColor0) {
  rt::Object::construct();
  // The two empty leading arguments leave font and size unset.
  format = rt::New<platform::TextFormat>(std::nullopt, std::nullopt, fontColor, bold, italic);
  borderColor = borderColor0.value_or(0);
}

GX_DEFINE_CLASS(GxTextFormat, "gx.text.GxTextFormat") {
  c.field("borderColor", &GxTextFormat::borderColor)
      .field("format", &GxTextFormat::format)
      .constructor<std::optional<int32_t>, std::optional<bool>, std::optional<bool>, std::optional<int32_t>>();
}

}  // namespace gx

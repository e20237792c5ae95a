/*
 * Translates between alignment names and the text field's alignment values, and registers both
 * directions for use by name. Text fields can hold values with no name of their own here, so the
 * round trip may lose detail: a field set to its start alignment reads as "left" and is written
 * back as LEFT.
 */
#include "engine/render/GxTextAlign.h"

namespace gx {

using platform::TextFormatAlign;

const std::string GxTextAlign::LEFT = "left";
const std::string GxTextAlign::CENTER = "center";
const std::string GxTextAlign::RIGHT = "right";
const std::string GxTextAlign::JUSTIFY = "justify";

TextFormatAlign GxTextAlign::toStagekit(const std::optional<std::string>& align) {
  if (!align) return TextFormatAlign::LEFT;
  if (*align == CENTER) return TextFormatAlign::CENTER;
  if (*align == JUSTIFY) return TextFormatAlign::JUSTIFY;
  if (*align == RIGHT) return TextFormatAlign::RIGHT;
  // LEFT needs no test of its own, since it shares this fallback with unknown names such as
  // "Center".
  return TextFormatAlign::LEFT;
}

std::string GxTextAlign::fromStagekit(std::optional<TextFormatAlign> align) {
  if (!align) return LEFT;
  switch (*align) {
    case TextFormatAlign::CENTER: return CENTER;
    case TextFormatAlign::JUSTIFY: return JUSTIFY;
    case TextFormatAlign::RIGHT: return RIGHT;
    default: return LEFT;
  }
}

GX_DEFINE_CLASS(GxTextAlign, "gx.text.GxTextAlign") {
  c.staticField("LEFT", &GxTextAlign::LEFT)
      .staticField("CENTER", &GxTextAlign::CENTER)
      .staticField("RIGHT", &GxTextAlign::RIGHT)
      .staticField("JUSTIFY", &GxTextAlign::JUSTIFY)
      .staticMethod("toStagekit", &GxTextAlign::toStagekit)
      .staticMethod("fromStagekit", &GxTextAlign::fromStagekit);
}

}  // namespace gx

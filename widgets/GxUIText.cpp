/*
 * Registers the text label class with the defaults its construct declares.
 */
#include "widgets/GxUIText.h"

namespace widgets {

GX_DEFINE_CLASS(GxUIText, "widgets.GxUIText") {
  const rt::Value no;
  c.constructor<double, double, double, std::optional<std::string>, int32_t>({0, 0, 0, no, 8});
}

}  // namespace widgets

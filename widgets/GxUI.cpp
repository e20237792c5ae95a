/*
 * Registers the panel for reflection, exposing its name but not `shown`.
 */
#include "widgets/GxUI.h"

namespace widgets {

GX_DEFINE_CLASS(GxUI, "widgets.GxUI") {
  c.field("name", &GxUI::name).constructor<std::string>({""});
}

}  // namespace widgets

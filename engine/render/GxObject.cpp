#include "engine/render/GxObject.h"

namespace gx {

bool GxObject::defaultPixelPerfectPosition = false;

GX_DEFINE_CLASS(GxObject, "gx.GxObject") {
  c.staticField("defaultPixelPerfectPosition", &GxObject::defaultPixelPerfectPosition);
}

}  // namespace gx

#include "engine/render/CameraFrontEnd.h"

#include "engine/core/GxG.h"

namespace gx {

GxColor CameraFrontEnd::get_bgColor() const { return GxG::camera ? GxG::camera->bgColor : GxColor(GxColor::BLACK); }

GxColor CameraFrontEnd::set_bgColor(GxColor color) {
  for (const auto& c : list)
    if (c) c->bgColor = color;
  return color;
}

GX_DEFINE_CLASS(CameraFrontEnd, "gx.system.frontEnds.CameraFrontEnd") {
  c.field("list", &CameraFrontEnd::list)
      .property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor)
      .method("get_bgColor", &CameraFrontEnd::get_bgColor)
      .method("set_bgColor", &CameraFrontEnd::set_bgColor);
}

}  // namespace gx

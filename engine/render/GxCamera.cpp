#include "engine/render/GxCamera.h"

#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"

namespace gx {

rt::Ref<rt::Array> GxCamera::_defaultCameras;
double GxCamera::defaultZoom = 1.0;

void GxCamera::construct() {
  GxBasic::construct();
  bgColor = GxG::cameras ? GxG::cameras->get_bgColor() : GxColor(GxColor::BLACK);
}

void GxCamera::fill(GxColor, bool, double, rt::Value) {}

GX_DEFINE_CLASS(GxCamera, "gx.GxCamera") {
  c.field("bgColor", &GxCamera::bgColor)
      .method("fill", &GxCamera::fill, {rt::Value(), true, 1.0, rt::Value()})
      .staticField("_defaultCameras", &GxCamera::_defaultCameras)
      .staticField("defaultCameras", &GxCamera::_defaultCameras)
      .staticField("defaultZoom", &GxCamera::defaultZoom);
}

}  // namespace gx

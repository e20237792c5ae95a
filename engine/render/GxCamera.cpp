#include "engine/render/GxCamera.h"

namespace gx {

rt::Ref<rt::Array> GxCamera::_defaultCameras;

GX_DEFINE_CLASS(GxCamera, "gx.GxCamera") {
  c.staticField("_defaultCameras", &GxCamera::_defaultCameras)
      .staticField("defaultCameras", &GxCamera::_defaultCameras);
}

}  // namespace gx

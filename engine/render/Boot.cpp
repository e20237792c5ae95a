#include "engine/render/Boot.h"

#include "engine/render/GxCamera.h"

namespace gx {

void bootRender() {
  (void)GxCamera::staticClass();
  if (!GxCamera::_defaultCameras) GxCamera::_defaultCameras = rt::newArray();
}

void resetRender() { GxCamera::_defaultCameras = rt::newArray(); }

}  // namespace gx

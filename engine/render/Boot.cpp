#include "engine/render/Boot.h"

#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/render/GxObject.h"

namespace gx {

void bootRender() {
  (void)GxCamera::staticClass();
  (void)CameraFrontEnd::staticClass();
  (void)GxBGSprite::staticClass();
  (void)GxDrawBaseItem::staticClass();
  (void)GxObject::staticClass();
  if (!GxCamera::_defaultCameras) GxCamera::_defaultCameras = rt::newArray();
}

void resetRender() { GxCamera::_defaultCameras = rt::newArray(); }

}  // namespace gx

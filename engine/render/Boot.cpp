#include "engine/render/Boot.h"

#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxTextAlign.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/render/GxTextFormat.h"
#include "engine/render/GxTextFormatMarkerPair.h"
#include "engine/render/GxTextFormatRange.h"

namespace gx {

void bootRender() {
  (void)GxCamera::staticClass();
  (void)CameraFrontEnd::staticClass();
  (void)GxBGSprite::staticClass();
  (void)GxDrawBaseItem::staticClass();
  (void)GxObject::staticClass();
  (void)rt::EnumTraits<GxTextBorderStyle>::info();
  (void)GxTextAlign::staticClass();
  (void)GxTextFormat::staticClass();
  (void)GxTextFormatMarkerPair::staticClass();
  (void)GxTextFormatRange::staticClass();
  if (!GxCamera::_defaultCameras) GxCamera::_defaultCameras = rt::newArray();
}

void resetRender() { GxCamera::_defaultCameras = rt::newArray(); }

}  // namespace gx

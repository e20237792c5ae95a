#pragma once
// The cameras front end (GxG.cameras). For now only what the engine core
// needs: the camera list and the background colour of all cameras. The
// camera issue fills the rest.
#include <vector>

#include "engine/math/GxColor.h"
#include "engine/render/GxCamera.h"

namespace gx {

class CameraFrontEnd : public rt::Object {
  GX_CLASS(CameraFrontEnd, rt::Object)

  std::vector<rt::Ref<GxCamera>> list;  // in drawing order

  void construct() { rt::Object::construct(); }

  // The main camera's colour, opaque black without one.
  GxColor get_bgColor() const;
  // Every listed camera gets the colour.
  GxColor set_bgColor(GxColor color);
};

}  // namespace gx

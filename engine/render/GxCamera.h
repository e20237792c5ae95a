#pragma once
// A view that the objects draw into. For now only what the basic object
// needs: the shared default camera list.
#include "engine/core/GxBasic.h"

namespace gx {

class GxCamera : public GxBasic {
  GX_CLASS(GxCamera, GxBasic)

  // The cameras of every object without a list of its own. One shared list
  // object: groups swap it while their members draw. Created by bootRender.
  static rt::Ref<rt::Array> _defaultCameras;

  void construct() { GxBasic::construct(); }
};

}  // namespace gx

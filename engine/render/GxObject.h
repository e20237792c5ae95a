#pragma once
// A positioned, sized, moving object. For now only the class-wide default of
// pixel-exact positioning that the facade's render-method set-up writes; the
// objects issue fills the rest.
#include "engine/core/GxBasic.h"

namespace gx {

class GxObject : public GxBasic {
  GX_CLASS(GxObject, GxBasic)
  static bool defaultPixelPerfectPosition;
  void construct() {
    GxBasic::construct();
    gxType = KIND_OBJECT;
  }
};

}  // namespace gx

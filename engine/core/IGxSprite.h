#pragma once
// The surface of a sprite for classes that do not derive from the sprite
// class (the widget kit's widgets declare it). Registered by name.
#include "engine/core/IGxBasic.h"

namespace gx {

class IGxSprite : public IGxBasic {
  GX_INTERFACE(IGxSprite, IGxBasic)
 public:
};

}  // namespace gx

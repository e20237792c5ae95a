#include "engine/render/GxBGSprite.h"

namespace gx {

GX_DEFINE_CLASS(GxBGSprite, "gx.system.GxBGSprite") {}

}  // namespace gx

#include "engine/render/GxDrawBaseItem.h"

namespace gx {

int32_t GxDrawBaseItem::drawCalls = 0;

GX_DEFINE_CLASS(GxDrawBaseItem, "gx.graphics.tile.GxDrawBaseItem") {
  c.staticField("drawCalls", &GxDrawBaseItem::drawCalls);
}

}  // namespace gx

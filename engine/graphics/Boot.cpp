#include "engine/graphics/Boot.h"

#include "engine/graphics/BitmapFrontEnd.h"

namespace gx {

void bootGraphics() { (void)BitmapFrontEnd::staticClass(); }

}  // namespace gx

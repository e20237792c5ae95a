#include "engine/input/Boot.h"

#include "engine/input/GxMouse.h"

namespace gx {

void bootInput() { (void)GxMouse::staticClass(); }

}  // namespace gx

#include "engine/ui/Boot.h"

#include "engine/ui/GxBar.h"

namespace gx {

void bootUi() { (void)GxBar::staticClass(); }

}  // namespace gx

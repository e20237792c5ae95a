#include "widgets/Boot.h"

#include "widgets/GxUIState.h"

namespace widgets {

void bootWidgets() { (void)GxUIState::staticClass(); }

}  // namespace widgets

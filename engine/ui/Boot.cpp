/*
 * Registers the bar, the button event and the three button classes by asking for their class
 * objects, whose results are discarded.
 */
#include "engine/ui/Boot.h"

#include "engine/ui/GxBar.h"
#include "engine/ui/GxButton.h"
#include "engine/ui/GxButtonEvent.h"
#include "engine/ui/GxSpriteButton.h"
#include "engine/ui/GxTypedButton.h"

namespace gx {

void bootUi() {
  (void)GxBar::staticClass();
  (void)GxButtonEvent::staticClass();
  (void)GxTypedButton::staticClass();
  (void)GxButton::staticClass();
  (void)GxSpriteButton::staticClass();
}

}  // namespace gx

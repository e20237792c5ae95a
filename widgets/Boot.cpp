/*
 * Calls staticClass() on the widget classes for its side effect alone and throws the results away.
 */
#include "widgets/Boot.h"

#include "widgets/GxUI.h"
#include "widgets/GxUICheckBox.h"
#include "widgets/GxUIDropDownMenu.h"
#include "widgets/GxUIInputText.h"
#include "widgets/GxUINumericStepper.h"
#include "widgets/GxUIState.h"
#include "widgets/GxUITabMenu.h"
#include "widgets/GxUIText.h"

namespace widgets {

// A new widget class needs its own call here to be registered at this point.
void bootWidgets() {
  (void)GxUIState::staticClass();
  (void)GxUIWidget::staticClass();
  (void)GxUI::staticClass();
  (void)GxUITabMenu::staticClass();
  (void)GxUIInputText::staticClass();
  (void)GxUICheckBox::staticClass();
  (void)GxUINumericStepper::staticClass();
  (void)GxUIDropDownMenu::staticClass();
  (void)GxUIText::staticClass();
}

}  // namespace widgets

#include "engine/input/Boot.h"

#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxInput.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyList.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxSwipe.h"
#include "engine/input/GxTouchManager.h"

namespace gx {

void bootInput() {
  (void)IGxInput::staticClass();
  (void)GxInput::staticClass();
  (void)GxKey::staticClass();
  GxKey::initStatics();
  (void)GxBaseKeyList::staticClass();
  (void)GxKeyList::staticClass();
  (void)GxKeyManager::staticClass();
  (void)GxKeyboard::staticClass();
  (void)GxMouse::staticClass();
  (void)GxTouchManager::staticClass();
  (void)GxGamepadManager::staticClass();
  (void)GxSwipe::staticClass();
}

}  // namespace gx

/*
 * Registers the display classes at start-up by asking for their class objects one after another,
 * then sets up GameInput's static state. The results are thrown away, because the calls are made
 * for their effect.
 */
#include "platform/display/Boot.h"

#include "platform/display/Bitmap.h"
#include "platform/display/GameInput.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Multitouch.h"
#include "platform/display/Preloader.h"
#include "platform/display/ProgressEvent.h"
#include "platform/display/Shape.h"

namespace platform {

// Base classes come before those derived from them, as with DisplayObject, DisplayObjectContainer
// and Sprite. A new class needs its own line here to be registered by this call.
void bootDisplay() {
  (void)EventDispatcher::staticClass();
  (void)Event::staticClass();
  (void)KeyboardEvent::staticClass();
  (void)TextEvent::staticClass();
  (void)MouseEvent::staticClass();
  (void)TouchEvent::staticClass();
  (void)FullScreenEvent::staticClass();
  (void)ProgressEvent::staticClass();
  (void)LoaderInfo::staticClass();
  (void)Preloader::staticClass();
  (void)DisplayObject::staticClass();
  (void)DisplayObjectContainer::staticClass();
  (void)Sprite::staticClass();
  (void)Shape::staticClass();
  (void)Bitmap::staticClass();
  (void)StageScaleMode::staticClass();
  (void)StageAlign::staticClass();
  (void)StageDisplayState::staticClass();
  (void)Stage::staticClass();
  (void)URLRequest::staticClass();
  (void)Lib::staticClass();
  (void)Mouse::staticClass();
  (void)MultitouchInputMode::staticClass();
  (void)Multitouch::staticClass();
  (void)GameInputControl::staticClass();
  (void)GameInputDevice::staticClass();
  (void)GameInputEvent::staticClass();
  (void)GameInput::staticClass();
  // Runs last, once GameInput and the classes above have been asked for.
  GameInput::initStatics();
}

}  // namespace platform

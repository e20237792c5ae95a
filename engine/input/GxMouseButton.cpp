/*
 * Turns the down and up events of a mouse button into a press state per step, and a finished press
 * into a swipe. The listeners pass events through the tap latch; update then advances the state
 * kept by GxInput and records where and when the press was seen, which the swipe made on release
 * takes over.
 */
#include "engine/input/GxMouseButton.h"

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxSwipe.h"

namespace gx {

void GxMouseButton::update() {
  // A tap that the previous update saw down is released here, before the state advances, so this
  // step can read it as just released; markSeen at the end prepares the same for the next update.
  tap_.releaseSeen(*this);
  GxInput::update();
  GxMouse* mouse = GxG::mouse.get();
  int32_t ticks = GxG::game ? GxG::game->ticks : 0;
  if (current == GxInputStatus::JUST_PRESSED) {
    if (justPressedPosition && mouse) justPressedPosition->set(mouse->screenX, mouse->screenY);
    justPressedTimeInTicks = ticks;
  } else if (current == GxInputStatus::JUST_RELEASED && mouse) {
    // The swipe shares the start point with this button, while getScreenPosition without a point
    // supplies a separate one for the end.
    GxG::swipes.push_back(rt::New<GxSwipe>(ID, justPressedPosition, mouse->getScreenPosition(), justPressedTimeInTicks));
  }
  tap_.markSeen();
}

void GxMouseButton::onDown(const rt::Value&) {
  if (GxG::mouse && GxG::mouse->enabled) tap_.event(*this, true);
}

void GxMouseButton::onUp(const rt::Value&) {
  if (GxG::mouse && GxG::mouse->enabled) tap_.event(*this, false);
}

void GxMouseButton::destroy() {
  if (justPressedPosition) justPressedPosition->put();
  justPressedPosition = nullptr;
}

rt::Ref<GxMouseButton> GxMouseButton::getByID(int32_t id) {
  GxMouse* mouse = GxG::mouse.get();
  if (!mouse) return nullptr;
  switch (id) {
    case LEFT: return mouse->_leftButton;
    case MIDDLE: return mouse->_middleButton;
    case RIGHT: return mouse->_rightButton;
    default: return nullptr;
  }
}

GX_DEFINE_CLASS(GxMouseButton, "gx.input.mouse.GxMouseButton") {
  c.implements<IGxDestroyable>()
      .field("justPressedPosition", &GxMouseButton::justPressedPosition)
      .field("justPressedTimeInTicks", &GxMouseButton::justPressedTimeInTicks)
      .method("onDown", &GxMouseButton::onDown)
      .method("onUp", &GxMouseButton::onUp)
      .method("destroy", &GxMouseButton::destroy)
      .staticMethod("getByID", &GxMouseButton::getByID)
      .constructor<int32_t>();
}

}  // namespace gx

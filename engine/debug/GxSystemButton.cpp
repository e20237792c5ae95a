/*
 * Turns mouse events on a sprite into button behaviour. The constructor sets the flags, shows the
 * icon and adds four listeners. A press sets _mouseDown, and a release acts only while that flag
 * is set. Hovering and toggling both work on the sprite's one alpha value: hovering shifts it,
 * toggling sets it outright.
 */
#include "engine/debug/GxSystemButton.h"

#include "platform/display/InputEvents.h"

namespace gx {

// The button's own four mouse listeners, in the order the constructor adds
// them. They bind the button weakly: a button holding itself would never be
// freed.
template <class F>
void GxSystemButton::eachListener(F f) {
  using platform::MouseEvent;
  f(MouseEvent::MOUSE_UP, rt::bindWeak(this, &GxSystemButton::onMouseUp));
  f(MouseEvent::MOUSE_DOWN, rt::bindWeak(this, &GxSystemButton::onMouseDown));
  f(MouseEvent::MOUSE_OUT, rt::bindWeak(this, &GxSystemButton::onMouseOut));
  f(MouseEvent::MOUSE_OVER, rt::bindWeak(this, &GxSystemButton::onMouseOver));
}

void GxSystemButton::construct(const rt::Ref<platform::BitmapData>& icon, const rt::Ref<rt::Function>& handler,
                               bool toggle) {
  _mouseDown = false;
  toggleMode = false;
  toggled = false;
  enabled = true;
  platform::Sprite::construct();
  if (icon) changeIcon(icon);
  upHandler = handler;
  toggleMode = toggle;
  eachListener([this](const char* type, const rt::Ref<rt::Function>& l) { addEventListener(type, l); });
}

void GxSystemButton::changeIcon(const rt::Ref<platform::BitmapData>& icon) {
  // The old picture is taken out before its reference is overwritten, otherwise it would stay on
  // show under the new one.
  if (_icon) removeChild(_icon);
  _icon = rt::New<platform::Bitmap>(icon);
  addChild(_icon);
}

bool GxSystemButton::set_toggled(bool value) {
  // Only toggle mode shows the state through opacity; the flag itself is stored in either mode.
  if (toggleMode) set_alpha(value ? 0.3 : 1.0);
  toggled = value;
  return value;
}

void GxSystemButton::onMouseDown(const rt::Value&) { _mouseDown = true; }

void GxSystemButton::onMouseUp(const rt::Value&) {
  if (!enabled || !_mouseDown) return;
  // Runs in plain mode too, where it flips the flag and leaves the opacity alone. The flip and the
  // cleared press come before the call, so the handler already sees the new state.
  set_toggled(!toggled);
  _mouseDown = false;
  if (upHandler) rt::call(rt::Value(upHandler), {});
}

void GxSystemButton::onMouseOver(const rt::Value&) {
  // The step is relative: an untoggled button goes from 1.0 to 0.8 here, and onMouseOut adds the
  // 0.2 back.
  if (enabled) set_alpha(alpha - 0.2);
}

void GxSystemButton::onMouseOut(const rt::Value&) {
  if (enabled) set_alpha(alpha + 0.2);
}

void GxSystemButton::destroy() {
  // eachListener makes new bindings here, so removal depends on two weak bindings of the same
  // button and method comparing equal.
  eachListener([this](const char* type, const rt::Ref<rt::Function>& l) { removeEventListener(type, l); });
  _icon = nullptr;
  upHandler = nullptr;
}

GX_DEFINE_CLASS(GxSystemButton, "gx.system.ui.GxSystemButton") {
  c.implements<IGxDestroyable>()
      .field("upHandler", &GxSystemButton::upHandler)
      .field("enabled", &GxSystemButton::enabled)
      .field("toggleMode", &GxSystemButton::toggleMode)
      .field("toggled", &GxSystemButton::toggled, &GxSystemButton::set_toggled)
      .field("_icon", &GxSystemButton::_icon)
      .field("_mouseDown", &GxSystemButton::_mouseDown)
      .method("changeIcon", &GxSystemButton::changeIcon)
      .method("set_toggled", &GxSystemButton::set_toggled)
      .method("onMouseDown", &GxSystemButton::onMouseDown)
      .method("onMouseUp", &GxSystemButton::onMouseUp)
      .method("onMouseOver", &GxSystemButton::onMouseOver)
      .method("onMouseOut", &GxSystemButton::onMouseOut)
      .method("destroy", &GxSystemButton::destroy)
      .constructor<rt::Ref<platform::BitmapData>, rt::Ref<rt::Function>, bool>({rt::Value(), rt::Value(), false});
}

}  // namespace gx

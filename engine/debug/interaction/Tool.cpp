/*
 * Holds what the debugger tools share: the link to their window, a palette button with tooltip,
 * and a cursor registered by name. A subclass's init calls the one here first, then sets its name
 * and shortcut, then calls setButton and setCursor, which read all of these. A click on the button
 * goes back to the window, which decides on the tool in use.
 */
#include "engine/debug/interaction/Tool.h"

#include "engine/debug/Tooltip.h"
#include "engine/debug/interaction/Interaction.h"
#include "runtime/Reflect.h"

namespace gx {

void Tool::construct() {
  cursorInUse.clear();
  _name = "(Unknown tool)";
  platform::Sprite::construct();
}

Tool::~Tool() {
  // Compared with a fresh binding of the same tool and method, so a handler that other code has
  // put on the button is left in place.
  if (button && button->upHandler && button->upHandler->equals(*rt::bindWeak(this, &Tool::onButtonClicked)))
    button->upHandler = nullptr;
}

Tool* Tool::init(Interaction* brain) {
  _brain = brain;
  return this;
}

bool Tool::isActive() const { return _brain && _brain->activeTool.get() == this && _brain->visible; }

void Tool::onButtonClicked() {
  if (_brain) _brain->setActiveTool(rt::Ref<Tool>(this));
}

// The tooltip text is put together once, here, so a name or shortcut set later does not show in
// it. A tool without a shortcut gets its bare name.
void Tool::setButton(const rt::Value& iconClass) {
  const rt::Value size[] = {0, 0};
  const rt::Value icon = rt::createInstance(iconClass, size);
  button = rt::New<GxSystemButton>(rt::Ref<platform::BitmapData>(icon.as<platform::BitmapData>()),
                                   rt::bindWeak(this, &Tool::onButtonClicked), true);
  button->set_toggled(true);
  Tooltip::add(button, _shortcut ? _name + " (" + *_shortcut + ")" : _name);
}

void Tool::setCursor(const rt::Ref<platform::BitmapData>& image) {
  cursor = image;
  // Before init there is no window, and the image is then stored without being registered.
  if (_brain) _brain->registerCustomCursor(_name, image);
}

GX_DEFINE_CLASS(Tool, "gx.system.debug.interaction.tools.Tool") {
  c.field("button", &Tool::button)
      .field("cursor", &Tool::cursor)
      .field("cursorInUse", &Tool::cursorInUse)
      .field("_name", &Tool::_name)
      .field("_shortcut", &Tool::_shortcut)
      .field("_brain", &Tool::_brain)
      .method("init", &Tool::init)
      .method("update", &Tool::update)
      .method("draw", &Tool::draw)
      .method("activate", &Tool::activate)
      .method("deactivate", &Tool::deactivate)
      .method("destroy", &Tool::destroy)
      .method("getName", &Tool::getName)
      .method("isActive", &Tool::isActive)
      .method("onButtonClicked", &Tool::onButtonClicked)
      .method("setButton", &Tool::setButton)
      .method("setCursor", &Tool::setCursor)
      .method("setCursorInUse", &Tool::setCursorInUse)
      .method("useDefaultCursor", &Tool::useDefaultCursor)
      .constructor<>();
}

}  // namespace gx

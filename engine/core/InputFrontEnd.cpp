/*
 * Keeps the input managers in one ordered list and forwards steps, resets and focus changes to
 * them in that order. Managers enter through addInput(), which refuses a second one of the same
 * simple class name, while replace() swaps an entry without changing its position. The forwarding
 * methods share each(), which skips null entries and holds its own reference to a manager during
 * the call.
 */
#include "engine/core/InputFrontEnd.h"

#include "engine/util/GxDestroyUtil.h"

namespace gx {

namespace {
const std::string& simpleName(IGxInputManager& m) { return m.self()->classInfo().simpleName(); }
}  // namespace

void InputFrontEnd::construct() {
  rt::Object::construct();
  resetOnStateSwitch = true;
  list.clear();
}

void InputFrontEnd::addInput(const rt::Ref<IGxInputManager>& input) {
  if (!input) return;
  const std::string& name = simpleName(*input);
  // A second manager of a listed class is dropped silently. add() still hands it back, so having
  // the result does not prove that it will be updated.
  for (const auto& m : list)
    if (m && simpleName(*m) == name) return;
  list.push_back(input);
}

rt::Ref<IGxInputManager> InputFrontEnd::replace(const rt::Ref<IGxInputManager>& oldInput,
                                                rt::Ref<IGxInputManager> newInput) {
  for (auto& m : list) {
    // Identity is decided on the underlying objects through self(), not on the interface
    // references. The class name is not checked here.
    if (m && oldInput && m->self() == oldInput->self()) {
      m = newInput;
      return newInput;
    }
  }
  return nullptr;
}

void InputFrontEnd::reset() {
  each([](IGxInputManager& m) { m.reset(); });
}
void InputFrontEnd::update() {
  each([](IGxInputManager& m) { m.update(); });
}
void InputFrontEnd::onFocus() {
  each([](IGxInputManager& m) { m.onFocus(); });
}
void InputFrontEnd::onFocusLost() {
  each([](IGxInputManager& m) { m.onFocusLost(); });
}

void InputFrontEnd::onStateSwitch() {
  if (resetOnStateSwitch) reset();
}

void InputFrontEnd::destroy() {
  // Going by index with a copied reference keeps the loop valid if a manager changes the list
  // while it is being destroyed.
  for (size_t i = 0; i < list.size(); ++i) GxDestroyUtil::destroy(rt::Ref<IGxInputManager>(list[i]));
}

namespace {
// One by-name entry per manager type; each adds any manager.
rt::Value addInputByName(InputFrontEnd& self, rt::Args a) {
  self.add(rt::fromValue<rt::Ref<IGxInputManager>>(rt::arg(a, 0)));
  return rt::arg(a, 0);
}
}  // namespace

GX_DEFINE_CLASS(InputFrontEnd, "gx.system.frontEnds.InputFrontEnd") {
  c.field("list", &InputFrontEnd::list)
      .field("resetOnStateSwitch", &InputFrontEnd::resetOnStateSwitch)
      .methodFn("add_gx_input_keyboard_GxKeyboard", addInputByName)
      .methodFn("add_gx_input_mouse_GxMouse", addInputByName)
      .methodFn("add_gx_input_touch_GxTouchManager", addInputByName)
      .methodFn("add_gx_input_gamepad_GxGamepadManager", addInputByName)
      .methodFn("add_gx_input_actions_GxActionManager", addInputByName)
      .method("replace_gx_input_mouse_GxMouse", &InputFrontEnd::replace)
      .method("reset", &InputFrontEnd::reset)
      .method("update", &InputFrontEnd::update)
      .method("onFocus", &InputFrontEnd::onFocus)
      .method("onFocusLost", &InputFrontEnd::onFocusLost)
      .method("onStateSwitch", &InputFrontEnd::onStateSwitch)
      .method("destroy", &InputFrontEnd::destroy);
}

}  // namespace gx

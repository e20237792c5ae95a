/*
 * Evaluates an action by asking its bindings, and manages the list that holds them. The first
 * check in a tick walks the list and stores the answer; later checks in that tick return the
 * stored one. The subclasses wrap this check and run their callback on a true result. Bindings
 * marked destroyed are dropped during the walk, so whoever destroys one need not find the actions
 * that use it. The GxActionDigital methods that build bindings are defined here too.
 */
#include "engine/input/actions/GxAction.h"

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/input/actions/GxActionDigital.h"

namespace gx {

bool GxAction::check() {
  // Emptied before the walk because an analog binding writes only into empty values; a leftover
  // pair would block the new one.
  _x = _y = std::nullopt;
  int32_t t = GxG::game ? GxG::game->ticks : 0;
  if (_timestamp == t) {
    triggered = _checked;
    return _checked;
  }
  // Stamped before the bindings run, so a binding that checks this same action gets the
  // provisional false instead of starting a second walk.
  _timestamp = t;
  _checked = false;
  size_t n = inputs ? inputs->size() : 0;
  // Runs from the last added binding to the first, which gives the latest one the first chance to
  // fill _x and _y. It also makes erasing simple: with A, B, C, removing B at 1 moves C, already
  // visited, and A at 0 is still next.
  for (size_t k = n; k-- > 0;) {
    // A binding may change the list (or the action) while it runs: re-read.
    if (!inputs || k >= inputs->size()) continue;
    rt::Ref<GxActionInput> input = (*inputs)[k];
    if (!input) continue;
    if (input->destroyed) {
      inputs->erase(inputs->begin() + std::ptrdiff_t(k));
      continue;
    }
    // No early exit after a true answer: the remaining bindings still need their update for this
    // tick.
    input->update();
    if (input->check(this)) _checked = true;
  }
  triggered = _checked;
  return _checked;
}

void GxAction::destroy() {
  if (inputs) {
    // The list and its size are tested again on each pass, in case destroying a binding changes
    // them.
    for (size_t i = 0; inputs && i < inputs->size(); ++i)
      if (rt::Ref<GxActionInput> in = (*inputs)[i]) in->destroy();
  }
  inputs = std::nullopt;
}

void GxAction::removeAll(bool destroy) {
  if (!inputs) return;
  while (inputs && !inputs->empty()) {
    rt::Ref<GxActionInput> in = inputs->back();
    // Taken off the list before being destroyed, so the binding is no longer listed while its
    // destroy runs. The list itself stays, empty and ready for new bindings.
    inputs->pop_back();
    if (destroy && in) in->destroy();
  }
}

void GxAction::remove(const rt::Ref<GxActionInput>& input, bool destroy) {
  if (!input) return;
  if (inputs) {
    auto it = std::find(inputs->begin(), inputs->end(), input);
    if (it != inputs->end()) inputs->erase(it);
  }
  // Destroys the binding even when it was not in this action's list.
  if (destroy) input->destroy();
}

std::string GxAction::toString() const { return std::string("GxAction(") + inputTypeName(type) + ") name:" + name; }

// Compares name and handle only; two actions of different type or with different bindings can
// match.
bool GxAction::match(const rt::Ref<GxAction>& other) const {
  return other && name == other->name && steamHandle == other->steamHandle;
}

GxAction* GxAction::addGenericInput(const rt::Ref<GxActionInput>& input) {
  // After destroy there is no list, so adding a binding starts a new one. A binding already listed
  // is not added twice, which is why remove needs to erase only one entry.
  if (!inputs) inputs.emplace();
  if (std::find(inputs->begin(), inputs->end(), input) == inputs->end()) inputs->push_back(input);
  return this;
}

bool GxAction::checkExists(const rt::Ref<GxActionInput>& input) const {
  return inputs && std::find(inputs->begin(), inputs->end(), input) != inputs->end();
}

GxActionDigital* GxActionDigital::addInput(const rt::Ref<IGxInput>& input, int32_t trigger) {
  return add(rt::New<GxActionInputDigitalIGxInput>(input, trigger));
}
GxActionDigital* GxActionDigital::addGamepad(int32_t inputID, int32_t trigger, int32_t gamepadID) {
  return add(rt::New<GxActionInputDigitalGamepad>(inputID, trigger, gamepadID));
}
GxActionDigital* GxActionDigital::addKey(int32_t key, int32_t trigger) {
  return add(rt::New<GxActionInputDigitalKeyboard>(key, trigger));
}
GxActionDigital* GxActionDigital::addMouse(int32_t buttonID, int32_t trigger) {
  return add(rt::New<GxActionInputDigitalMouse>(buttonID, trigger));
}
GxActionDigital* GxActionDigital::addMouseWheel(bool positive, int32_t trigger) {
  return add(rt::New<GxActionInputDigitalMouseWheel>(positive, trigger));
}

bool GxActionDigital::check() {
  bool result = GxAction::check();
  // The walk is over and triggered is set by the time the callback receives the action.
  if (result && callback) rt::call(rt::Value(callback), {rt::Value(rt::Ref<rt::Object>(this))});
  return result;
}

GX_DEFINE_CLASS(GxAction, "gx.input.actions.GxAction") {
  c.field("type", &GxAction::type)
      .field("name", &GxAction::name)
      .field("steamHandle", &GxAction::steamHandle)
      .field("triggered", &GxAction::triggered)
      .field("inputs", &GxAction::inputs)
      .field("_x", &GxAction::_x)
      .field("_y", &GxAction::_y)
      .field("_timestamp", &GxAction::_timestamp)
      .field("_checked", &GxAction::_checked)
      .field("steamOriginsChanged", &GxAction::steamOriginsChanged)
      .method("check", &GxAction::check)
      .method("update", &GxAction::update)
      .method("destroy", &GxAction::destroy)
      .method("getFirstSteamOrigin", &GxAction::getFirstSteamOrigin)
      .method("getSteamOrigins", &GxAction::getSteamOrigins)
      .method("removeAll", &GxAction::removeAll, {true})
      .method("remove", &GxAction::remove, {rt::Value(), false})
      .method("toString", &GxAction::toString)
      .method("match", &GxAction::match)
      .method("addGenericInput", &GxAction::addGenericInput)
      .method("checkExists", &GxAction::checkExists)
      .constructor<GxInputType, std::string>();
}

// check and destroy are not listed again: they are virtual, so calls through the base class's
// registration reach the overrides here.
GX_DEFINE_CLASS(GxActionDigital, "gx.input.actions.GxActionDigital") {
  c.field("callback", &GxActionDigital::callback)
      .method("add", &GxActionDigital::add)
      .method("addInput", &GxActionDigital::addInput)
      .method("addGamepad", &GxActionDigital::addGamepad, {rt::Value(), rt::Value(), GxInputDeviceID::FIRST_ACTIVE})
      .method("addKey", &GxActionDigital::addKey)
      .method("addMouse", &GxActionDigital::addMouse)
      .method("addMouseWheel", &GxActionDigital::addMouseWheel)
      .constructor<std::optional<std::string>, rt::Ref<rt::Function>>();
}

}  // namespace gx

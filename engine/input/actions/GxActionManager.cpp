/*
 * Holds the list of action sets and, through a register, which set each device uses. The register
 * refers to sets by their index in the list, so code that changes the list or an activation calls
 * markActiveSets() afterwards. construct() subscribes to device and state-switch signals and
 * destroy() unsubscribes. destroy() also clears register_, and a null register_ is how many
 * methods recognise a destroyed manager and do nothing.
 */
#include "engine/input/actions/GxActionManager.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/actions/GxSteamController.h"
#include "engine/util/GxDestroyUtil.h"

GX_DEFINE_CONSTANT_ENUM(gx::ResetPolicy, "gx.input.actions.ResetPolicy", "NONE", "ALL_SETS", "DEFAULT_SET_ONLY")

namespace gx {

using DeviceID = GxInputDeviceID;

namespace {

// A model beyond the known names gives an empty string. The cast to unsigned char is needed
// because tolower is undefined for negative values other than EOF.
std::string lowerModelName(GxGamepadModel model) {
  const auto& names = rt::EnumTraits<GxGamepadModel>::info().names();
  std::string s = size_t(model) < names.size() ? names[size_t(model)] : std::string();
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

nlohmann::ordered_json actionNames(const rt::Ref<rt::Array>& list) {
  auto out = nlohmann::ordered_json::array();
  if (!list) return out;
  for (const rt::Value& v : list->items) {
    // An element that is not an action is written as null, so the others keep their positions in
    // the exported list.
    if (const GxAction* a = v.as<GxAction>()) out.push_back(a->name);
    else out.push_back(nullptr);
  }
  return out;
}

// The entry of a per-device array, or -1 when it has none.
int32_t entryAt(const std::vector<int32_t>& array, int32_t id) {
  // The sign is tested first because a negative id converted to size_t would become a huge index.
  return id >= 0 && size_t(id) < array.size() ? array[size_t(id)] : -1;
}

}  // namespace

// The register and the signals are created before listen(), because the handlers it attaches use
// them.
void GxActionManager::construct() {
  resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;
  defaultSet = nullptr;
  sets.clear();
  register_ = rt::New<ActionSetRegister>();
  deviceConnected = rt::New<GxSignal3>();
  deviceDisconnected = rt::New<GxSignal3>();
  inputsChanged = rt::New<GxSignal1>();
  listen(true);
}

// Both directions build their bindings afresh, so taking a listener off relies on two bindings of
// the same object and method comparing equal.
void GxActionManager::listen(bool on) {
  // Strong bindings: a listener never outlives its manager; destroy takes
  // them off again.
  auto connected = rt::bind(this, &GxActionManager::onDeviceConnected);
  auto disconnected = rt::bind(this, &GxActionManager::onDeviceDisconnected);
  auto switched = rt::bind(this, &GxActionManager::onStateSwitched);
  // The controller service's hooks are never called; weak, so the statics
  // keep no manager alive.
  auto steamConnect = rt::bindWeak(this, &GxActionManager::updateSteamControllers);
  auto steamOrigins = rt::bindWeak(this, &GxActionManager::updateSteamOrigins);
  if (on) {
    if (GxG::gamepads) {
      GxG::gamepads->deviceConnected->add(connected);
      GxG::gamepads->deviceDisconnected->add(disconnected);
    }
    // These hooks are single static slots, so a manager constructed later replaces the hooks of an
    // earlier one.
    GxSteamController::onControllerConnect = steamConnect;
    GxSteamController::onOriginUpdate = steamOrigins;
    if (GxG::signals) GxG::signals->preStateSwitch->add(switched);
    return;
  }
  if (GxG::gamepads) {
    GxG::gamepads->deviceConnected->remove(connected);
    GxG::gamepads->deviceDisconnected->remove(disconnected);
  }
  if (GxG::signals) GxG::signals->preStateSwitch->remove(switched);
  // A slot is emptied only while it still holds this manager's own binding, so destroying an old
  // manager leaves a newer one's hooks in place.
  if (rt::Value(GxSteamController::onControllerConnect) == rt::Value(steamConnect))
    GxSteamController::onControllerConnect = nullptr;
  if (rt::Value(GxSteamController::onOriginUpdate) == rt::Value(steamOrigins))
    GxSteamController::onOriginUpdate = nullptr;
}

void GxActionManager::markActiveSets() {
  if (register_) register_->markActiveSets(sets);
}

// Returns the index of the new set, or -1 for null, for a set already in the list or after
// destroy(). Duplicates are recognised by identity, not by name. Adding does not activate: the set
// still needs activateSet().
int32_t GxActionManager::addSet(const rt::Ref<GxActionSet>& set) {
  if (!register_ || !set || std::find(sets.begin(), sets.end(), set) != sets.end()) return -1;
  sets.push_back(set);
  markActiveSets();
  return get_numSets() - 1;
}

// The local reference keeps the set alive once the list lets go of it, and the set is already out
// of the list when it is destroyed. Sets behind it move down one place: after removing index 0 of
// three, the former 1 is the new 0, so indices held elsewhere need looking up again.
void GxActionManager::drop(size_t index, bool destroy) {
  rt::Ref<GxActionSet> set = sets[index];
  sets.erase(sets.begin() + std::ptrdiff_t(index));
  if (destroy) GxDestroyUtil::destroy(set);
  markActiveSets();
}

bool GxActionManager::removeSet(const rt::Ref<GxActionSet>& set, bool destroy) {
  auto it = std::find(sets.begin(), sets.end(), set);
  if (!set || it == sets.end()) return false;
  drop(size_t(it - sets.begin()), destroy);
  return true;
}

rt::Ref<GxActionSet> GxActionManager::getSet(int32_t index) const { return valid(index) ? sets[size_t(index)] : nullptr; }

std::string GxActionManager::getSetName(int32_t index) const { return valid(index) ? sets[size_t(index)]->name : ""; }

// Names need not be unique; the first set with the name wins. No name or no match gives -1.
int32_t GxActionManager::getSetIndex(const std::optional<std::string>& name) const {
  if (!name) return -1;
  for (size_t i = 0; i < sets.size(); ++i)
    if (sets[i]->name == *name) return int32_t(i);
  return -1;
}

bool GxActionManager::addAction(const rt::Ref<GxAction>& action, int32_t setIndex) {
  if (!register_) return false;
  // An empty manager gets a set named "default", activated for all devices, before the arguments
  // are checked. Calling with setIndex 3 on an empty manager therefore creates that set and still
  // returns false.
  if (sets.empty()) {
    defaultSet = rt::New<GxActionSet>("default");
    const int32_t index = addSet(defaultSet);
    register_->activate(index, GxInputDevice::ALL, DeviceID::ALL);
    // addSet() marked the sets before this activation existed, so they are marked again.
    markActiveSets();
  }
  const bool added = valid(setIndex) && action && sets[size_t(setIndex)]->add(action);
  markActiveSets();
  return added;
}

bool GxActionManager::addActions(const std::vector<rt::Ref<GxAction>>& actions, int32_t setIndex) {
  bool all = true;
  // addAction() stands on the left of && so that the remaining actions are still added after one
  // fails; the result is true only if all were added.
  for (const auto& a : actions) all = addAction(a, setIndex) && all;
  return all;
}

bool GxActionManager::removeAction(const rt::Ref<GxAction>& action, int32_t setIndex) {
  const bool removed = valid(setIndex) && action && sets[size_t(setIndex)]->remove(action);
  markActiveSets();
  return removed;
}

void GxActionManager::activateSet(int32_t setIndex, GxInputDevice device, int32_t deviceID) {
  if (!register_) return;
  register_->activate(setIndex, device, deviceID);
  markActiveSets();
}

void GxActionManager::deactivateSet(int32_t setIndex, int32_t deviceID) {
  if (!register_) return;
  // Deactivating is activating for device NONE, which leaves the clearing to the register.
  register_->activate(setIndex, GxInputDevice::NONE, deviceID);
  markActiveSets();
}

rt::Ref<GxActionSet> GxActionManager::getSetActivatedForDevice(GxInputDevice device, int32_t deviceID) const {
  if (!register_) return nullptr;
  const ActionSetRegister& r = *register_;
  // An index of -1 means no set, and getSet() turns it into null at the end, as it does for an
  // index that is out of range.
  int32_t index = -1;
  switch (device) {
    case GxInputDevice::MOUSE: index = r.mouseSet; break;
    case GxInputDevice::KEYBOARD: index = r.keyboardSet; break;
    case GxInputDevice::GAMEPAD:
      if (deviceID == DeviceID::FIRST_ACTIVE) {
        // The first active pad is looked up by its own entry alone; the set for all pads is not
        // consulted.
        index = entryAt(r.gamepadSets, GxG::gamepads ? GxG::gamepads->getFirstActiveGamepadID() : -1);
      } else if (deviceID == DeviceID::ALL) {
        index = r.gamepadAllSet;
      } else if (deviceID != DeviceID::NONE) {
        // A set for all pads overrides the individual entries: with gamepadAllSet 2 and an entry
        // of 0 for pad 1, asking for pad 1 gives set 2. The entry 0 is used only when
        // gamepadAllSet is -1.
        index = r.gamepadAllSet != -1 ? r.gamepadAllSet : entryAt(r.gamepadSets, deviceID);
      }
      break;
    case GxInputDevice::STEAM_CONTROLLER:
      if (deviceID == DeviceID::ALL) index = r.steamControllerAllSet;
      else if (deviceID != DeviceID::NONE)
        index = r.steamControllerAllSet != -1 ? r.steamControllerAllSet : entryAt(r.steamControllerSets, deviceID);
      break;
    case GxInputDevice::ALL:
      // For device ALL the set for all pads is the answer; the mouse and keyboard sets are not
      // compared with it.
      if (deviceID == DeviceID::ALL) index = r.gamepadAllSet;
      break;
    default: break;
  }
  return getSet(index);
}

void GxActionManager::onChange() { markActiveSets(); }

void GxActionManager::update() {
  if (register_) register_->update(sets);
}

// Listeners come off first, so no signal reaches a manager that is half taken down. The list is
// swapped out before its sets are destroyed, so code run by their destruction finds it empty.
void GxActionManager::destroy() {
  listen(false);
  Sets gone;
  gone.swap(sets);
  for (auto& s : gone) GxDestroyUtil::destroy(s);
  if (register_) register_->destroy();
  register_ = nullptr;
}

// Passes a pad's arrival on as device kind, id and lower-case model name. A value that is not a
// pad is ignored.
void GxActionManager::onDeviceConnected(const rt::Value& value) {
  const GxGamepad* pad = value.as<GxGamepad>();
  if (!register_ || !pad) return;
  deviceConnected->dispatch3(rt::toValue(GxInputDevice::GAMEPAD), pad->id, lowerModelName(pad->model));
}

void GxActionManager::onDeviceDisconnected(const rt::Value& value) {
  const GxGamepad* pad = value.as<GxGamepad>();
  if (!register_ || !pad) return;
  rt::Ref<GxActionSet> set = getSetActivatedForDevice(GxInputDevice::GAMEPAD, pad->id);
  // Unlike a connection, a disconnection is announced only if the pad has a set and that set is
  // active.
  if (set && set->active)
    deviceDisconnected->dispatch3(rt::toValue(GxInputDevice::GAMEPAD), pad->id, lowerModelName(pad->model));
}

// Applies the reset policy when the state-switch signal fires. Sets are dropped through drop(), so
// each is destroyed and the rest are marked again.
void GxActionManager::onStateSwitched() {
  if (!register_) return;
  switch (resetOnStateSwitch) {
    case ResetPolicy::ALL_SETS:
      while (!sets.empty()) drop(0, true);
      defaultSet = nullptr;
      break;
    case ResetPolicy::DEFAULT_SET_ONLY:
      if (defaultSet) {
        // The default set may already have been removed by hand, so it is searched for before it
        // is dropped; the reference is cleared either way.
        auto it = std::find(sets.begin(), sets.end(), defaultSet);
        if (it != sets.end()) drop(size_t(it - sets.begin()), true);
      }
      defaultSet = nullptr;
      break;
    case ResetPolicy::NONE: break;
  }
}

// Applies the existing activation again, for all controllers if such a set exists, otherwise for
// this handle if its set is active. The connection is announced even when there was nothing to
// reapply, with an empty model name.
void GxActionManager::onSteamConnected(int32_t handle) {
  if (!register_) return;
  if (register_->steamControllerAllSet != -1) {
    register_->activate(register_->steamControllerAllSet, GxInputDevice::STEAM_CONTROLLER, DeviceID::ALL);
    markActiveSets();
  } else if (auto set = getSetActivatedForDevice(GxInputDevice::STEAM_CONTROLLER, handle); set && set->active) {
    register_->activate(getSetIndex(set->name), GxInputDevice::STEAM_CONTROLLER, handle);
    markActiveSets();
  }
  deviceConnected->dispatch3(rt::toValue(GxInputDevice::STEAM_CONTROLLER), handle, std::string());
}

void GxActionManager::onSteamDisconnected(int32_t handle) {
  if (!register_ || handle < 0) return;
  auto set = getSetActivatedForDevice(GxInputDevice::STEAM_CONTROLLER, handle);
  if (set && set->active)
    deviceDisconnected->dispatch3(rt::toValue(GxInputDevice::STEAM_CONTROLLER), handle, std::string());
}

// Adds the sets in the data to those already present and returns how many were accepted. An entry
// that yields no set is skipped, so three entries with one failing give 2. Anything but a record
// with an "actionSets" array gives 0. The new sets are not activated here.
int32_t GxActionManager::initFromJson(const rt::Value& data, rt::Ref<rt::Function> callbackDigital,
                                      rt::Ref<rt::Function> callbackAnalog) {
  const rt::Record* record = data.as<rt::Record>();
  if (!register_ || !record) return 0;
  const rt::Value* member = record->find("actionSets");
  const rt::Array* list = member ? member->as<rt::Array>() : nullptr;
  if (!list) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < list->length(); ++i) {  // re-read: a callback may change the data
    rt::Ref<GxActionSet> set = GxActionSet::fromJson(list->get(i), callbackDigital, callbackAnalog);
    if (set && addSet(set) != -1) ++count;
  }
  markActiveSets();
  return count;
}

// Writes each set's name and the names of its actions, not their bindings. The ordered JSON type
// keeps the keys in the order they are assigned.
std::string GxActionManager::exportToJson() const {
  auto list = nlohmann::ordered_json::array();
  for (const auto& s : sets) {
    nlohmann::ordered_json o;
    o["name"] = s->name;
    o["analogActions"] = actionNames(s->analogActions);
    o["digitalActions"] = actionNames(s->digitalActions);
    list.push_back(std::move(o));
  }
  nlohmann::ordered_json j;
  j["actionSets"] = std::move(list);
  // Indents by one tab per level. The replace handler substitutes invalid UTF-8 in a name, where
  // the default handler would throw.
  return j.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The field is published as "register", a reserved word in C++, hence the trailing underscore of
// the member. The lists in braces line up with the parameters: removeSet destroys the set unless
// told otherwise, and deactivateSet applies to all device ids by default.
GX_DEFINE_CLASS(GxActionManager, "gx.input.actions.GxActionManager") {
  c.implements<IGxInputManager>()
      .field("sets", &GxActionManager::sets)
      .field("register", &GxActionManager::register_)
      .field("defaultSet", &GxActionManager::defaultSet)
      .field("deviceDisconnected", &GxActionManager::deviceDisconnected)
      .field("deviceConnected", &GxActionManager::deviceConnected)
      .field("inputsChanged", &GxActionManager::inputsChanged)
      .field("resetOnStateSwitch", &GxActionManager::resetOnStateSwitch)
      .property("numSets", &GxActionManager::get_numSets)
      .method("activateSet", &GxActionManager::activateSet)
      .method("addActions", &GxActionManager::addActions, {rt::Value(), 0})
      .method("addAction", &GxActionManager::addAction, {rt::Value(), 0})
      .method("addSet", &GxActionManager::addSet)
      .method("deactivateSet", &GxActionManager::deactivateSet, {rt::Value(), GxInputDeviceID::ALL})
      .method("destroy", &GxActionManager::destroy)
      .method("getSetIndex", &GxActionManager::getSetIndex)
      .method("getSetName", &GxActionManager::getSetName)
      .method("getSet", &GxActionManager::getSet)
      .method("getSetActivatedForDevice", &GxActionManager::getSetActivatedForDevice,
              {rt::Value(), GxInputDeviceID::ALL})
      .method("initFromJson", &GxActionManager::initFromJson, {rt::Value(), rt::Value(), rt::Value()})
      .method("exportToJson", &GxActionManager::exportToJson)
      .method("removeSet", &GxActionManager::removeSet, {rt::Value(), true})
      .method("removeAction", &GxActionManager::removeAction)
      .method("reset", &GxActionManager::reset)
      .method("get_numSets", &GxActionManager::get_numSets)
      .method("onChange", &GxActionManager::onChange)
      .method("onDeviceConnected", &GxActionManager::onDeviceConnected)
      .method("onDeviceDisconnected", &GxActionManager::onDeviceDisconnected)
      .method("onFocus", &GxActionManager::onFocus)
      .method("onFocusLost", &GxActionManager::onFocusLost)
      .method("onStateSwitched", &GxActionManager::onStateSwitched)
      .method("onSteamConnected", &GxActionManager::onSteamConnected)
      .method("onSteamDisconnected", &GxActionManager::onSteamDisconnected)
      .method("updateSteamControllers", &GxActionManager::updateSteamControllers)
      .method("updateSteamOrigins", &GxActionManager::updateSteamOrigins)
      .method("update", &GxActionManager::update)
      .constructor<>();
}

}  // namespace gx

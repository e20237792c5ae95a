/*
 * Records which action set each device uses and turns those records into flags on the sets.
 * setActivate writes indexes only; no set changes until markActiveSets runs, which clears the
 * flags and has syncDevice raise them for one kind of device after another. Mouse and keyboard
 * hold a single index, while gamepads and service controllers have an all-devices index beside an
 * array by id. The set list comes from the caller, so an index is checked against it when used,
 * not when recorded.
 */
#include "engine/input/actions/ActionSetRegister.h"

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/actions/GxActionAnalog.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxSteamController.h"
#include "runtime/Numbers.h"

namespace gx {

using DeviceID = GxInputDeviceID;

namespace {

// The sign is tested before the cast: -1 as a size_t would be a huge number.
bool valid(int32_t index, const ActionSetRegister::Sets& sets) { return index >= 0 && size_t(index) < sets.size(); }

// Only ever raises a flag. An index of -1, one past the end of the list, or an empty slot is
// passed over.
void activateAt(int32_t index, const ActionSetRegister::Sets& sets) {
  if (valid(index, sets) && sets[size_t(index)]) sets[size_t(index)]->active = true;
}

}  // namespace

void ActionSetRegister::construct() {
  mouseSet = keyboardSet = gamepadAllSet = steamControllerAllSet = -1;
  GxSteamController::init();
  gamepadSets.clear();
  steamControllerSets.clear();
}

// The four single-index fields keep their values; only construct resets them to -1.
void ActionSetRegister::destroy() {
  gamepadSets.clear();
  steamControllerSets.clear();
}

// The id must not be negative, which the callers check first. Writing id 3 to an empty array gives
// four entries, -1, -1, -1 and the value. Storing -1 for an unknown id grows the array as well.
void ActionSetRegister::setEntry(std::vector<int32_t>& array, int32_t id, int32_t value) {
  if (size_t(id) >= array.size()) array.resize(size_t(id) + 1, -1);
  array[size_t(id)] = value;
}

void ActionSetRegister::setActivate(int32_t actionSet, GxInputDevice device, int32_t deviceID, bool doActivate) {
  // Deactivating stores -1 over whatever is recorded, even when that is a different set from
  // actionSet.
  const int32_t e = doActivate ? actionSet : -1;
  switch (device) {
    case GxInputDevice::MOUSE: mouseSet = e; break;
    case GxInputDevice::KEYBOARD: keyboardSet = e; break;
    case GxInputDevice::GAMEPAD:
      if (deviceID == DeviceID::NONE) {
        clearSetFromArray(actionSet, gamepadSets);  // whatever doActivate says
      } else if (deviceID == DeviceID::FIRST_ACTIVE) {
        // Bound to the pad active now, not to whichever is first later.
        const int32_t id = GxG::gamepads ? GxG::gamepads->getFirstActiveGamepadID() : -1;
        // With no active pad or no gamepad manager the id is negative and nothing is recorded.
        if (id >= 0) setEntry(gamepadSets, id, e);
      } else if (deviceID == DeviceID::ALL) {
        // The entries for single pads are dropped here, so that once the all-pads index is cleared
        // no older choice comes back into force.
        clearSetFromArray(-1, gamepadSets);
        gamepadAllSet = e;
      } else if (deviceID >= 0) {
        // Leaves gamepadAllSet alone, so an entry written while that index is valid has no effect
        // until it is cleared.
        setEntry(gamepadSets, deviceID, e);
      }
      break;
    case GxInputDevice::STEAM_CONTROLLER:
      if (deviceID == DeviceID::NONE) {
        clearSetFromArray(actionSet, steamControllerSets);
      } else if (deviceID == DeviceID::FIRST_ACTIVE) {
        const int32_t handle = GxSteamController::getFirstActiveHandle();
        if (handle >= 0) setEntry(steamControllerSets, handle, e);
      } else if (deviceID == DeviceID::ALL) {
        steamControllerAllSet = e;
        clearSetFromArray(-1, steamControllerSets);
      } else if (deviceID >= 0) {
        setEntry(steamControllerSets, deviceID, e);
      }
      break;
    case GxInputDevice::ALL:
      // deviceID matters only to the gamepad call; the mouse and keyboard cases ignore it.
      setActivate(actionSet, GxInputDevice::MOUSE, deviceID, doActivate);
      setActivate(actionSet, GxInputDevice::KEYBOARD, deviceID, doActivate);
      setActivate(actionSet, GxInputDevice::GAMEPAD, deviceID, doActivate);
      break;
    // Passes false whatever doActivate says, so the mouse and keyboard end with no set and the
    // gamepad entries are cleared according to deviceID.
    case GxInputDevice::NONE: setActivate(actionSet, GxInputDevice::ALL, deviceID, false); break;
    default: break;
  }
}

void ActionSetRegister::syncArray(int32_t allSet, const std::vector<int32_t>& array, const Sets& sets) {
  // An all-devices index that is -1 or outside the list falls through to the entries for single
  // devices.
  if (valid(allSet, sets)) {
    activateAt(allSet, sets);
    return;
  }
  for (int32_t index : array) activateAt(index, sets);
}

void ActionSetRegister::syncDevice(GxInputDevice device, const Sets& sets) const {
  switch (device) {
    case GxInputDevice::MOUSE: activateAt(mouseSet, sets); break;
    case GxInputDevice::KEYBOARD: activateAt(keyboardSet, sets); break;
    case GxInputDevice::GAMEPAD: syncArray(gamepadAllSet, gamepadSets, sets); break;
    case GxInputDevice::STEAM_CONTROLLER: syncArray(steamControllerAllSet, steamControllerSets, sets); break;
    default: break;
  }
}

void ActionSetRegister::markActiveSets(const Sets& sets) const {
  // All flags are lowered before any device is synced. Since syncDevice only raises them, a set
  // shared by two devices stays active; clearing between devices would lose the first one's
  // choice.
  for (const auto& s : sets)
    if (s) s->active = false;
  for (GxInputDevice d : {GxInputDevice::MOUSE, GxInputDevice::KEYBOARD, GxInputDevice::GAMEPAD,
                          GxInputDevice::STEAM_CONTROLLER})
    syncDevice(d, sets);
}

void ActionSetRegister::clearSetFromArray(int32_t actionSet, std::vector<int32_t>& array) {
  for (int32_t& entry : array)
    if (actionSet == -1 || entry == actionSet) entry = -1;
}

void ActionSetRegister::update(const Sets& sets) const {
  // The count is taken once, so sets added during an update wait for the next call, and the second
  // bound stops the loop if the list shrinks. The local reference holds the set while its own
  // update runs.
  const size_t n = sets.size();
  for (size_t i = 0; i < n && i < sets.size(); ++i)
    if (rt::Ref<GxActionSet> s = sets[i]) s->update();
}

// The order of the values counts, because s2 adds up the running s1. For 1, 2 the sums end at s1 =
// 3 and s2 = 4, giving 4 * 256 + 3 = 1027; for 2, 1 they end at 3 and 5, giving 1283. An empty
// list gives 0, the same as none.
int32_t ActionSetRegister::cheapChecksum(const std::optional<std::vector<int32_t>>& values) {
  if (!values) return 0;
  int32_t s1 = 0, s2 = 0;
  for (int32_t v : *values) {
    s1 = rt::imod(rt::wrapAdd(s1, v), 255);
    s2 = rt::imod(rt::wrapAdd(s2, s1), 255);
  }
  return int32_t(uint32_t(s2) << 8) | s1;
}

void ActionSetRegister::changeSteamControllerActionSet(int32_t handle, int32_t actionSet, const Sets* sets) const {
  const int32_t current = GxSteamController::getCurrentActionSet(handle);
  if (current == actionSet || !sets) return;
  // Checked before anything is detached, so a bad target leaves the controller on its current set.
  if (!valid(actionSet, *sets)) return;
  // The old set lets go of the handle before the new one takes it. A current index no longer in
  // the list is skipped, and the attach still goes ahead.
  if (current != -1 && valid(current, *sets) && (*sets)[size_t(current)])
    (*sets)[size_t(current)]->attachSteamController(handle, false);
  if (rt::Ref<GxActionSet> target = (*sets)[size_t(actionSet)]) target->attachSteamController(handle, true);
}

GX_DEFINE_CLASS(ActionSetRegister, "gx.input.actions.ActionSetRegister") {
  c.implements<IGxDestroyable>()
      .field("mouseSet", &ActionSetRegister::mouseSet)
      .field("keyboardSet", &ActionSetRegister::keyboardSet)
      .field("gamepadAllSet", &ActionSetRegister::gamepadAllSet)
      .field("steamControllerAllSet", &ActionSetRegister::steamControllerAllSet)
      .field("gamepadSets", &ActionSetRegister::gamepadSets)
      .field("steamControllerSets", &ActionSetRegister::steamControllerSets)
      .method("destroy", &ActionSetRegister::destroy)
      .method("activate", &ActionSetRegister::activate, {rt::Value(), rt::Value(), GxInputDeviceID::FIRST_ACTIVE})
      .method("setActivate", &ActionSetRegister::setActivate,
              {rt::Value(), rt::Value(), GxInputDeviceID::FIRST_ACTIVE, true})
      .method("markActiveSets", &ActionSetRegister::markActiveSets)
      .method("syncDevice", &ActionSetRegister::syncDevice)
      .method("update", &ActionSetRegister::update)
      .staticMethod("cheapChecksum", &ActionSetRegister::cheapChecksum)
      .constructor<>();
}

}  // namespace gx

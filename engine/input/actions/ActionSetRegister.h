#pragma once
// Which action set each kind of device uses: one for the mouse, one for the
// keyboard, one for every gamepad or one per gamepad id, and the same for
// the controller service's controllers. The choices are indexes into the
// owning manager's set list, which every operation that needs it is given;
// they are not renumbered when a set leaves the list. markActiveSets turns
// them into the sets' `active` flags. -1 is no set.
#include <vector>

#include "engine/input/actions/GxActionSet.h"
#include "engine/util/IGxDestroyable.h"

namespace gx {

class GxActionAnalog;
class GxActionDigital;

class ActionSetRegister : public rt::Object, public IGxDestroyable {
  GX_CLASS(ActionSetRegister, rt::Object)
 public:
  using Sets = std::vector<rt::Ref<GxActionSet>>;

  int32_t mouseSet = -1;
  int32_t keyboardSet = -1;
  int32_t gamepadAllSet = -1;  // while valid, the per-pad entries are ignored
  int32_t steamControllerAllSet = -1;
  std::vector<int32_t> gamepadSets;  // by pad id; grows on demand with -1
  std::vector<int32_t> steamControllerSets;  // by controller handle

  void construct();

  // Leaves both arrays empty.
  void destroy() override;
  void activate(int32_t actionSet, GxInputDevice device, int32_t deviceID = GxInputDeviceID::FIRST_ACTIVE) {
    setActivate(actionSet, device, deviceID, true);
  }
  // Records (doActivate) or clears the set of a device; the register only.
  void setActivate(int32_t actionSet, GxInputDevice device, int32_t deviceID = GxInputDeviceID::FIRST_ACTIVE,
                   bool doActivate = true);
  // Exactly the recorded sets (valid indexes) become active.
  void markActiveSets(const Sets& sets) const;
  void syncDevice(GxInputDevice device, const Sets& sets) const;
  // In the array, every entry equal to actionSet (every entry for -1) becomes -1.
  static void clearSetFromArray(int32_t actionSet, std::vector<int32_t>& array);
  void update(const Sets& sets) const;
  // A 16-bit running checksum (two sums modulo 255), wrapping like the
  // 32-bit integers it is made of; 0 for none.
  static int32_t cheapChecksum(const std::optional<std::vector<int32_t>>& values);
  // Moves one service controller to another set; an index outside the list
  // does nothing.
  void changeSteamControllerActionSet(int32_t handle, int32_t actionSet, const Sets* sets) const;

  // No client of the controller service is built in: these keep the
  // interface one would fill and do nothing.
  void updateSteam(const Sets&) const {}
  void updateSteamInputs(const Sets&) const {}
  std::vector<int32_t> updateSteamOrigins(const Sets&) const { return {}; }
  void updateDigitalActionOrigins(const rt::Ref<GxActionDigital>&, int32_t, int32_t) const {}
  void updateAnalogActionOrigins(const rt::Ref<GxActionAnalog>&, int32_t, int32_t) const {}

 private:
  // Entry `id` of the array = value, growing it with -1 when shorter.
  static void setEntry(std::vector<int32_t>& array, int32_t id, int32_t value);
  // The all-devices index when valid, else every valid entry, made active.
  static void syncArray(int32_t allSet, const std::vector<int32_t>& array, const Sets& sets);
};

}  // namespace gx

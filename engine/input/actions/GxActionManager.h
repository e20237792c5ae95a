#pragma once
// An input manager over a list of action sets: its register decides which
// set is active for which device, it updates the sets once per step, tells
// of pads connecting and disconnecting, drops sets on a state switch by its
// policy, and reads and writes the set list as JSON.
//
// A set's index in `sets` is how the register and every index argument name
// it. Removing a set does not renumber the register: after the default set
// at index 0 leaves, the next set takes over its choices.
//
// After destroy the manager has no register and no sets, is no longer
// subscribed to the pads or the state switch, and every call answers -1,
// null, "" or false without doing anything.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/IGxInputManager.h"
#include "engine/input/actions/ActionSetRegister.h"
#include "engine/util/GxSignal.h"

namespace gx {

// What a state switch does to the sets.
enum class ResetPolicy { NONE, ALL_SETS, DEFAULT_SET_ONLY };

class GxActionManager : public rt::Object, public IGxInputManager {
  GX_CLASS(GxActionManager, rt::Object)
 public:
  using Sets = ActionSetRegister::Sets;

  Sets sets;
  rt::Ref<ActionSetRegister> register_;  // "register" by name; null after destroy
  rt::Ref<GxActionSet> defaultSet;       // made by addAction on an empty list
  rt::Ref<GxSignal3> deviceDisconnected;  // (device kind, id, model) of a device that had an active set
  rt::Ref<GxSignal3> deviceConnected;     // (device kind, id, model in lower case)
  rt::Ref<GxSignal1> inputsChanged;       // reserved for the controller service; never dispatched
  ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

  void construct();

  int32_t get_numSets() const { return int32_t(sets.size()); }
  // -1 for a set already held (or none); otherwise its index.
  int32_t addSet(const rt::Ref<GxActionSet>& set);
  bool removeSet(const rt::Ref<GxActionSet>& set, bool destroy = true);
  rt::Ref<GxActionSet> getSet(int32_t index) const;
  std::string getSetName(int32_t index) const;
  // A set's name is never null, so a null name matches none.
  int32_t getSetIndex(const std::optional<std::string>& name) const;
  // The first action on an empty list makes the default set, active on the
  // mouse, the keyboard and every pad.
  bool addAction(const rt::Ref<GxAction>& action, int32_t setIndex = 0);
  bool addActions(const std::vector<rt::Ref<GxAction>>& actions, int32_t setIndex = 0);
  // The set destroys the removed action.
  bool removeAction(const rt::Ref<GxAction>& action, int32_t setIndex);

  void activateSet(int32_t setIndex, GxInputDevice device, int32_t deviceID);
  // Clears the mouse's, the keyboard's and (by deviceID) the pads' choices,
  // whatever set they held.
  void deactivateSet(int32_t setIndex, int32_t deviceID = GxInputDeviceID::ALL);
  rt::Ref<GxActionSet> getSetActivatedForDevice(GxInputDevice device, int32_t deviceID = GxInputDeviceID::ALL) const;
  void onChange();

  void destroy() override;
  void reset() override {}
  void update() override;
  void onFocus() override {}
  void onFocusLost() override {}

  void onDeviceConnected(const rt::Value& pad);
  void onDeviceDisconnected(const rt::Value& pad);
  void onStateSwitched();
  void onSteamConnected(int32_t handle);
  void onSteamDisconnected(int32_t handle);
  void updateSteamControllers() {}
  void updateSteamOrigins() {}

  // Adds one set per entry of data's "actionSets" (entries without a name
  // are skipped and not counted); the number added. The sets are active
  // only where the register already names their index.
  int32_t initFromJson(const rt::Value& data, rt::Ref<rt::Function> callbackDigital = nullptr,
                       rt::Ref<rt::Function> callbackAnalog = nullptr);
  // Tab-indented: {"actionSets": [{"name", "analogActions", "digitalActions"}]},
  // actions as their names.
  std::string exportToJson() const;

 private:
  void markActiveSets();
  bool valid(int32_t index) const { return index >= 0 && size_t(index) < sets.size(); }
  // Takes the set out of the list, destroys it when asked, marks.
  void drop(size_t index, bool destroy);
  void listen(bool on);
};

}  // namespace gx

GX_DECLARE_ENUM(gx::ResetPolicy)

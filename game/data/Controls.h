#pragma once
// One player's named controls: the four lanes (held, just pressed, just
// released) and five commands, as an action set of seventeen digital
// actions bound from the save's binding names plus fixed keys and pad
// buttons. Nothing updates these actions: each property evaluates its
// action when asked, and the action caches the answer for the frame.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionSet.h"
#include "game/data/ControlEnums.h"
#include "runtime/Maps.h"

namespace game {

class Controls : public gx::GxActionSet {
  GX_CLASS(Controls, gx::GxActionSet)
 public:
  // Pad buttons per control, for addGamepad and addGamepadLiteral.
  using GamepadMap = std::vector<std::pair<Control, std::vector<int32_t>>>;
  using Action = rt::Ref<gx::GxActionDigital>;

  void construct(std::string name = "", KeyboardScheme scheme = KeyboardScheme::none());

  bool get_UP() { return checked(_up); }
  bool get_LEFT() { return checked(_left); }
  bool get_RIGHT() { return checked(_right); }
  bool get_DOWN() { return checked(_down); }
  bool get_UP_P() { return checked(_upP); }
  bool get_LEFT_P() { return checked(_leftP); }
  bool get_RIGHT_P() { return checked(_rightP); }
  bool get_DOWN_P() { return checked(_downP); }
  bool get_UP_R() { return checked(_upR); }
  bool get_LEFT_R() { return checked(_leftR); }
  bool get_RIGHT_R() { return checked(_rightR); }
  bool get_DOWN_R() { return checked(_downR); }
  bool get_ACCEPT() { return checked(_accept); }
  bool get_BACK() { return checked(_back); }
  bool get_PAUSE() { return checked(_pause); }
  bool get_RESET() { return checked(_reset); }
  bool get_CHEAT() { return checked(_cheat); }

  // Drops every binding and binds again from the save (after its repair).
  void loadKeyBinds();
  // Both arguments are ignored: the bindings come from the save.
  void setKeyboardScheme(KeyboardScheme scheme, bool reset = false);

  void bindKeys(Control control, const std::vector<int32_t>& keys);
  void unbindKeys(Control control, const std::vector<int32_t>& keys);
  void bindButtons(Control control, int32_t id, const std::vector<int32_t>& buttons);
  void unbindButtons(Control control, int32_t id, const std::vector<int32_t>& buttons);
  // Without a map the id is recorded and nothing is bound.
  void addGamepad(int32_t id, const GamepadMap* map);
  void addGamepadLiteral(int32_t id, const GamepadMap* map);
  void addDefaultGamepad(int32_t id);
  void removeGamepad(int32_t id = gx::GxInputDeviceID::ALL);
  void removeKeyboard();
  void removeDevice(Device device);
  // Keys or buttons; nothing happens when the two are equal.
  void replaceBinding(Control control, Device device, std::optional<int32_t> toAdd, std::optional<int32_t> toRemove);

  // The single table every bind and unbind goes through.
  void forEachBound(Control control, const std::function<void(gx::GxActionDigital&, int32_t)>& fn);
  // Null for an index outside the nine controls.
  gx::GxActionDigital* getActionFromControl(int32_t control);
  // False for a name that names no action.
  bool checkByName(const std::string& name);
  // A null list is made empty; the ids are appended in binding order.
  rt::Ref<rt::Array> getInputsFor(Control control, Device device, rt::Ref<rt::Array> list = nullptr);
  // The first binding's display text ("[KEY]" or "(BUTTON)"); empty without
  // bindings; any other device raises "unhandled device: " + its name.
  std::string getDialogueName(const gx::GxAction& action);
  // Empty for a token that names no control.
  std::string getDialogueNameFromToken(const std::string& token);
  // Shares the other set's binding objects (all, or one device's).
  void copyFrom(Controls* other, std::optional<Device> device);
  void copyTo(Controls& other, std::optional<Device> device);
  void mergeKeyboardScheme(KeyboardScheme scheme);
  void update() override { gx::GxActionSet::update(); }

  // Adds an action manager to the game's inputs. Nothing calls it.
  static void init();
  static void addKeys(gx::GxActionDigital& action, const std::vector<int32_t>& keys, int32_t state);
  static void addButtons(gx::GxActionDigital& action, const std::vector<int32_t>& buttons, int32_t state, int32_t id);
  // Both walk from last to first and remove without destroying: a binding
  // may be shared with another set (copyFrom).
  static void removeKeys(gx::GxAction& action, const std::vector<int32_t>& keys);
  static void removeButtons(gx::GxAction& action, int32_t id, const std::vector<int32_t>& buttons);
  static bool isDevice(const gx::GxActionInput& binding, Device device);
  static bool isGamepad(const gx::GxActionInput& binding, int32_t id);

 private:
  // Removes, last to first and without destroying, every binding of every
  // action that `drop` selects.
  void removeWhere(const std::function<bool(const gx::GxActionInput&)>& drop);
  void bindMap(int32_t id, const GamepadMap* map);
  // By-name forms of the operations that take a device or a scheme.
  rt::Value byNameInputsFor(int32_t control, const rt::Value& device, rt::Ref<rt::Array> list);
  void byNameCopyFrom(Controls* other, const rt::Value& device);
  void byNameCopyTo(Controls* other, const rt::Value& device);
  void byNameMerge(const rt::Value& scheme);
  void byNameRemoveDevice(const rt::Value& device);
  rt::Value byNameScheme() const { return keyboardScheme.toValue(); }
  // Empty for no action.
  std::string byNameDialogueName(gx::GxAction* action) { return action ? getDialogueName(*action) : ""; }
  // The action fields are written by name too: one written null answers false.
  static bool checked(const Action& action) { return action && action->check(); }

  // The tables of the action fields (Controls.cpp).
  struct Fields;

  Action _up, _left, _right, _down;
  Action _upP, _leftP, _rightP, _downP;
  Action _upR, _leftR, _rightR, _downR;
  Action _accept, _back, _pause, _reset, _cheat;
  rt::Ref<rt::StringMap> byName;  // action name -> action
  std::vector<int32_t> gamepadsAdded;
  KeyboardScheme keyboardScheme = KeyboardScheme::none();
};

}  // namespace game

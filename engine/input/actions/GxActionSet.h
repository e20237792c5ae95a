#pragma once
// A named group of digital and analog actions, switched on and off with
// `active`, updated together, written as JSON. The action lists are shared
// with the caller that gave them (arrays by reference).
#include "engine/input/actions/GxAction.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace gx {

class GxActionSet : public rt::Object {
  GX_CLASS(GxActionSet, rt::Object)
 public:
  std::string name;
  rt::Ref<rt::Array> digitalActions;  // none after destroy
  rt::Ref<rt::Array> analogActions;   // actions of type ANALOG; none after destroy
  bool active = true;

  void construct(std::string name0 = "", rt::Ref<rt::Array> digital = nullptr, rt::Ref<rt::Array> analog = nullptr) {
    rt::Object::construct();
    name = std::move(name0);
    active = true;
    digitalActions = digital ? std::move(digital) : rt::newArray();
    analogActions = analog ? std::move(analog) : rt::newArray();
  }

  // Digital actions first, then analog ones; lengths are re-read, so an
  // action appended during the pass is updated too.
  virtual void update();
  // Tab-indented JSON: name, the actions (steamHandle, name, type), active.
  std::string toJson() const;
  // Appends to the list of the action's type; false for a duplicate.
  bool add(const rt::Ref<GxAction>& action);
  void destroy();
  // True when the action was in the set; destroys it only then.
  bool remove(const rt::Ref<GxAction>& action, bool destroy = true);
  // Adds (attach) or removes the controller service's inputs of controller
  // `handle` on every action with a service handle, digital then analog.
  void attachSteamController(int32_t handle, bool attach = true);
  // One action list: an action without a service input for `handle` gets
  // one when attaching (digital: JUST_PRESSED; analog: PRESSED on either
  // axis); the last such input is removed, not destroyed, when detaching.
  // Actions whose steamHandle is -1 are skipped.
  void attachSteamControllerSub(int32_t handle, bool attach, GxInputType type, const rt::Ref<rt::Array>& digital,
                                const rt::Ref<rt::Array>& analog);

  // A set from the action manager's JSON form (already parsed): "name" and
  // arrays of action names, "digitalActions" and "analogActions". Each
  // entry becomes an action without bindings carrying the callback of its
  // kind, named by the entry's text (a null entry: ""). None when data is
  // not an object or has no "name"; a member of another type than the
  // form's counts as absent. The set is active.
  static rt::Ref<GxActionSet> fromJson(const rt::Value& data, rt::Ref<rt::Function> callbackDigital = nullptr,
                                       rt::Ref<rt::Function> callbackAnalog = nullptr);

 private:
  rt::Array* listFor(const GxAction& action) const;
};

}  // namespace gx

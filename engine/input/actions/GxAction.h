#pragma once
// A named question the game polls (is this control triggered now?),
// answered from its bindings. Evaluated at most once per frame: the answer
// is cached under the game's ticks, which every step and query of a frame
// share.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/actions/GxActionInput.h"

namespace gx {

class GxActionInputAnalog;

class GxAction : public rt::Object {
  GX_CLASS(GxAction, rt::Object)
 public:
  GxInputType type = GxInputType::DIGITAL;
  std::string name;
  int32_t steamHandle = -1;  // no controller-service action
  bool triggered = false;    // the result of the latest check
  // Empty after construction, none after destroy.
  std::optional<std::vector<rt::Ref<GxActionInput>>> inputs;
  bool steamOriginsChanged = false;

  void construct(GxInputType type0, std::string name0) {
    rt::Object::construct();
    type = type0;
    name = std::move(name0);
    steamHandle = -1;
    triggered = _checked = steamOriginsChanged = false;
    _timestamp = 0;
    _x = _y = std::nullopt;
    inputs.emplace();
  }

  virtual bool check();
  virtual void update() { (void)check(); }
  // Destroys every binding and drops the list.
  virtual void destroy();

  int32_t getFirstSteamOrigin() const { return 0; }
  rt::Value getSteamOrigins(const rt::Value& origins) const { return origins; }
  void removeAll(bool destroy = true);
  void remove(const rt::Ref<GxActionInput>& input, bool destroy = false);
  std::string toString() const override;
  bool match(const rt::Ref<GxAction>& other) const;

 protected:
  GxAction* addGenericInput(const rt::Ref<GxActionInput>& input);

  // What analog bindings report during an evaluation: the last-added true
  // binding fills them (it writes only while they are empty).
  friend class GxActionInputAnalog;
  std::optional<double> _x;
  std::optional<double> _y;

 private:
  bool checkExists(const rt::Ref<GxActionInput>& input) const;

  int32_t _timestamp = 0;  // ticks of the latest evaluation
  bool _checked = false;   // its result
};

}  // namespace gx

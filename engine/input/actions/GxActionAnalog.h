#pragma once
// The analog action: bindings of sticks, triggers, the d-pad and the mouse
// that also report a pair of values. x and y come from the most recently
// added binding whose check is true in the latest evaluation (0 when none).
// As with digital actions, the callback runs on every check that answers
// true, cached answers included; a second check in one frame answers from
// the cache and leaves x and y at 0.
#include "engine/input/actions/GxAction.h"
#include "engine/input/actions/GxActionInputAnalog.h"

namespace gx {

class GxActionAnalog : public GxAction {
  GX_CLASS(GxActionAnalog, GxAction)
 public:
  rt::Ref<rt::Function> callback;  // (action) -> nothing; null for none

  // A null name becomes "".
  void construct(std::optional<std::string> name0 = std::nullopt, rt::Ref<rt::Function> callback0 = nullptr) {
    GxAction::construct(GxInputType::ANALOG, name0.value_or(""));
    callback = std::move(callback0);
  }

  double get_x() const { return _x.value_or(0); }
  double get_y() const { return _y.value_or(0); }

  GxActionAnalog* add(const rt::Ref<GxActionInputAnalog>& input) {
    addGenericInput(input);
    return this;
  }
  GxActionAnalog* addMouseClickAndDragMotion(int32_t buttonID, int32_t trigger,
                                             int32_t axis = GxAnalogAxisMode::EITHER_AXIS, int32_t pixelsPerUnit = 10,
                                             double deadZone = 0.1, bool invertY = false, bool invertX = false);
  GxActionAnalog* addMouseMotion(int32_t trigger, int32_t axis = GxAnalogAxisMode::EITHER_AXIS,
                                 int32_t pixelsPerUnit = 10, double deadZone = 0.1, bool invertY = false,
                                 bool invertX = false);
  GxActionAnalog* addMousePosition(int32_t trigger, int32_t axis = GxAnalogAxisMode::EITHER_AXIS);
  GxActionAnalog* addGamepad(int32_t inputID, int32_t trigger, int32_t axis = GxAnalogAxisMode::EITHER_AXIS,
                             int32_t gamepadID = GxInputDeviceID::FIRST_ACTIVE);

  void update() override {
    _x = _y = std::nullopt;
    (void)check();
  }
  void destroy() override {
    callback = nullptr;
    GxAction::destroy();
  }
  // "GxAction(ANALOG) name:<name> x/y:<_x>,<_y>", an empty value as null.
  std::string toString() const override;
  bool check() override;
};

}  // namespace gx

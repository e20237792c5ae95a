#pragma once
// The digital action: bindings of keys, pad buttons, mouse buttons, wheel
// directions and press-state objects, and an optional callback that runs on
// every check that answers true (cached answers included).
#include "engine/input/actions/GxAction.h"

namespace gx {

class GxActionDigital : public GxAction {
  GX_CLASS(GxActionDigital, GxAction)
 public:
  rt::Ref<rt::Function> callback;  // (action) -> nothing; null for none

  // A null name becomes "".
  void construct(std::optional<std::string> name0 = std::nullopt, rt::Ref<rt::Function> callback0 = nullptr) {
    GxAction::construct(GxInputType::DIGITAL, name0.value_or(""));
    callback = std::move(callback0);
  }

  GxActionDigital* add(const rt::Ref<GxActionInput>& input) {
    addGenericInput(input);
    return this;
  }
  GxActionDigital* addInput(const rt::Ref<IGxInput>& input, int32_t trigger);
  GxActionDigital* addGamepad(int32_t inputID, int32_t trigger, int32_t gamepadID = GxInputDeviceID::FIRST_ACTIVE);
  GxActionDigital* addKey(int32_t key, int32_t trigger);
  GxActionDigital* addMouse(int32_t buttonID, int32_t trigger);
  GxActionDigital* addMouseWheel(bool positive, int32_t trigger);

  void destroy() override {
    callback = nullptr;
    GxAction::destroy();
  }
  bool check() override;
};

}  // namespace gx

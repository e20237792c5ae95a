#pragma once
// One connected game controller. Each update reads every control of its
// device into one button input per raw id, presses and releases them against
// the dead zone, and turns stick movement into presses of the sticks'
// direction inputs. Queries are asked in input ids (through the mapping) or
// in raw ids; most code reads the status lists instead.
//
// After destroy the pad keeps its device, mapping and lists, so name still
// answers, but it has no inputs and no manager: every query answers false,
// 0, -1 or none, and update does nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/GxInputStatus.h"
#include "engine/input/gamepad/GxGamepadAnalogList.h"
#include "engine/input/gamepad/GxGamepadButton.h"
#include "engine/input/gamepad/GxGamepadButtonList.h"
#include "engine/input/gamepad/GxGamepadDeadZoneMode.h"
#include "engine/input/gamepad/GxGamepadModel.h"
#include "engine/input/gamepad/GxGamepadValueLists.h"
#include "engine/input/gamepad/mappings/GxGamepadMapping.h"
#include "platform/display/GameInput.h"

namespace gx {

class GxGamepadManager;
class GxPoint;

class GxGamepad : public rt::Object {
  GX_CLASS(GxGamepad, rt::Object)
 public:
  // Raw ids above this get no button input: the largest raw id a mapping
  // gives is far smaller, and a stray one must not grow the array.
  static constexpr int32_t kMaxRawID = 255;

  int32_t id = 0;
  GxGamepadModel model = GxGamepadModel::XINPUT;
  GxGamepadModel detectedModel = GxGamepadModel::XINPUT;
  rt::Ref<GxGamepadMapping> mapping;
  bool connected = true;
  GxGamepadAttachment attachment = GxGamepadAttachment::NONE;
  GxGamepadDeadZoneMode deadZoneMode = GxGamepadDeadZoneMode::INDEPENDENT_AXES;
  rt::Ref<GxGamepadButtonList> pressed;
  rt::Ref<GxGamepadButtonList> released;
  rt::Ref<GxGamepadButtonList> justPressed;
  rt::Ref<GxGamepadButtonList> justReleased;
  rt::Ref<GxGamepadAnalogList> analog;
  rt::Ref<GxGamepadMotionValueList> motion;
  rt::Ref<GxGamepadPointerValueList> pointer;
  std::vector<double> axis;
  bool axisActive = false;
  GxGamepadManager* manager = nullptr;  // the owner (a back reference)
  double _deadZone = 0.15;
  rt::Ref<platform::GameInputDevice> _device;
  std::vector<rt::Ref<GxGamepadButton>> buttons;  // by raw id; empty slots are null

  void construct(int32_t id0 = 0, GxGamepadManager* manager0 = nullptr,
                 std::optional<GxGamepadModel> model0 = std::nullopt,
                 std::optional<GxGamepadAttachment> attachment0 = std::nullopt);

  std::optional<std::string> get_name() const;
  void update();
  void reset();
  void destroy();

  // The input at the raw id, made on first use; none for -1, a raw id
  // outside 0 to kMaxRawID, or a destroyed pad.
  GxGamepadButton* getButton(int32_t rawID);

  bool anyButton(int32_t state = GxInputStatus::PRESSED) const;
  bool anyInput() const;
  bool checkStatusRaw(int32_t rawID, int32_t state) const;
  bool checkStatus(int32_t id, int32_t state) const;
  bool checkButtonArrayState(const std::optional<std::vector<int32_t>>& ids, int32_t state) const;
  bool checkButtonArrayStateRaw(const std::optional<std::vector<int32_t>>& rawIDs, int32_t state) const;
  bool anyPressed(const std::optional<std::vector<int32_t>>& ids) const;
  bool anyJustPressed(const std::optional<std::vector<int32_t>>& ids) const;
  bool anyJustReleased(const std::optional<std::vector<int32_t>>& ids) const;
  bool anyPressedRaw(const std::optional<std::vector<int32_t>>& rawIDs) const;
  bool anyJustPressedRaw(const std::optional<std::vector<int32_t>>& rawIDs) const;
  bool anyJustReleasedRaw(const std::optional<std::vector<int32_t>>& rawIDs) const;

  int32_t firstJustPressedRawID() const;
  int32_t firstJustReleasedRawID() const;
  // The first button in a released state (as the name does not say).
  int32_t firstPressedRawID() const;
  int32_t firstJustPressedID() const;
  int32_t firstJustReleasedID() const;
  int32_t firstPressedID() const;

  double getAxisValue(int32_t axisID) const;
  double applyAxisFlip(double value, int32_t axisID) const;
  double getAnalogAxisValueIndependent(int32_t axisID) const;
  double getAnalogAxisValueCircular(GxGamepadAnalogStick* stick, int32_t axisID) const;
  double getAnalogXAxisValue(GxGamepadAnalogStick* stick) const;
  double getAnalogYAxisValue(GxGamepadAnalogStick* stick) const;
  double getXAxisRaw(GxGamepadAnalogStick* stick) const { return getAnalogXAxisValue(stick); }
  double getYAxisRaw(GxGamepadAnalogStick* stick) const { return getAnalogYAxisValue(stick); }
  double getXAxis(int32_t id) const;
  double getYAxis(int32_t id) const;
  double getAxisRaw(int32_t axisID) const;
  double getAxis(int32_t id) const;
  // A pooled point the caller puts back.
  rt::Ref<GxPoint> getAnalogAxes(int32_t id) const;

  bool isAxisForAnalogStick(int32_t axisID) const;
  GxGamepadAnalogStick* getAnalogStickByAxis(int32_t axisID) const;
  void handleAxisMove(int32_t axisID, double newValue, double oldValue);
  void handleAxisMoveSub(GxGamepadAnalogStick* stick, int32_t axisID, double value, double oldValue,
                         double sign = 1.0);

  GxGamepadModel set_model(GxGamepadModel value);
  rt::Ref<GxGamepadMapping> createMappingForModel(GxGamepadModel value) const;
  GxGamepadAttachment set_attachment(GxGamepadAttachment value);
  std::optional<std::string> getInputLabel(int32_t id) const;

  double get_deadZone() const;
  double set_deadZone(double value);
  std::string toString() const override;

 private:
  // The button at the raw id when present, else null (never an index out of range).
  GxGamepadButton* buttonAt(int32_t rawID) const;
  // The first present button whose current state is one of the two.
  int32_t firstRawIDIn(int32_t state, int32_t other) const;
};

}  // namespace gx

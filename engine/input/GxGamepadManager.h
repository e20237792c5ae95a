#pragma once
// The gamepad manager (GxG.gamepads): the one owner of the pads. It listens
// to the kit's controller list, makes a pad for every device announced (its
// model guessed from the device's name), updates them once per step,
// destroys a pad when its device goes away, and answers for all pads at once.
//
// A pad's id is its slot in _gamepads. A device keeps the pad it was given
// for as long as it is listed: a new device never takes over the pad of a
// controller still plugged in (the list closes up after a removal, so
// device positions alone would hand it one). firstActive and lastActive
// follow the creation of pads; "active" in the query names means a pad has
// input now.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/IGxInputManager.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/util/GxSignal.h"
#include "platform/display/GameInput.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxGamepadManager : public rt::Object, public IGxInputManager {
  GX_CLASS(GxGamepadManager, rt::Object)
 public:
  rt::Ref<GxGamepad> firstActive;
  rt::Ref<GxGamepad> lastActive;
  std::optional<double> globalDeadZone;
  rt::Ref<GxSignal1> deviceConnected;     // after a pad is bound to its device
  rt::Ref<GxSignal1> deviceDisconnected;  // when a pad is removed, before its destroy
  std::vector<rt::Ref<GxGamepad>> _gamepads;        // slot i holds the pad whose id is i
  std::vector<rt::Ref<GxGamepad>> _activeGamepads;  // connected pads; a new one takes the first free slot

  // The kit's controller list, shared by every manager (set at boot).
  static rt::Ref<platform::GameInput> _gameInput;
  static void initStatics();

  ~GxGamepadManager() override;
  void construct();

  int32_t get_numActiveGamepads() const;
  void addGamepad(const rt::Ref<platform::GameInputDevice>& device);
  void removeGamepad(const rt::Ref<platform::GameInputDevice>& device);
  rt::Ref<GxGamepad> createByID(int32_t id, std::optional<GxGamepadModel> model = std::nullopt);
  void removeByID(int32_t id);
  int32_t findGamepadIndex(const rt::Ref<platform::GameInputDevice>& device) const;
  static GxGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);
  rt::Ref<GxGamepad> getByID(int32_t id) const;

  std::vector<int32_t> getActiveGamepadIDs(std::optional<std::vector<int32_t>> list = std::nullopt) const;
  // Appends to the caller's list without allocating when it has room.
  void appendActiveGamepadIDs(std::vector<int32_t>& list) const;
  std::vector<rt::Ref<GxGamepad>> getActiveGamepads(
      std::optional<std::vector<rt::Ref<GxGamepad>>> list = std::nullopt) const;
  rt::Ref<GxGamepad> getFirstActiveGamepad() const;
  int32_t getFirstActiveGamepadID() const;
  bool anyButton(int32_t state = GxInputStatus::PRESSED) const;
  bool anyInput() const;
  bool anyHasState(int32_t id, int32_t state) const;
  bool anyPressed(int32_t id) const { return anyHasState(id, GxInputStatus::PRESSED); }
  bool anyJustPressed(int32_t id) const { return anyHasState(id, GxInputStatus::JUST_PRESSED); }
  bool anyJustReleased(int32_t id) const { return anyHasState(id, GxInputStatus::JUST_RELEASED); }
  double anyMovedXAxis(const rt::Ref<GxGamepadAnalogStick>& stick) const;
  double anyMovedYAxis(const rt::Ref<GxGamepadAnalogStick>& stick) const;

  void destroy() override;
  void reset() override;
  void update() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }

 private:
  void onDeviceAdded(const rt::Ref<platform::GameInputEvent>& event);
  void onDeviceRemoved(const rt::Ref<platform::GameInputEvent>& event);
  // The pad bound to the device, or null.
  rt::Ref<GxGamepad> padOf(const platform::GameInputDevice* device) const;
  // Whether the kit still lists the device.
  bool isListed(const platform::GameInputDevice* device) const;
  // The slot a newly announced device gets its pad in.
  int32_t slotFor(const rt::Ref<platform::GameInputDevice>& device) const;
  void removeListeners();
  // The kit this manager listens to, held for as long as it listens: at exit
  // the class's own reference may already be gone when the manager is.
  rt::Ref<platform::GameInput> listenedTo_;
};

}  // namespace gx

#pragma once
// The engine's side of a controller service: questions about controllers,
// action sets and action data. No client of the service is built in, so
// every query gives its empty answer (no controllers, handle -1, inactive
// data) and a service input never fires. Records and arrays are new on
// every call.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/actions/GxSteamRecords.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace gx {

class GxSteamController : public rt::Object {
  GX_CLASS(GxSteamController, rt::Object)
 public:
  static constexpr double CONTROLLER_CONNECT_POLL_TIME = 0.25;
  static constexpr double ORIGIN_DATA_POLL_TIME = 1.0;
  static rt::Ref<rt::Array> controllers;  // null until init
  // Handlers the action manager stores; nothing calls them.
  static rt::Ref<rt::Function> onControllerConnect;
  static rt::Ref<rt::Function> onOriginUpdate;

  static int32_t get_MAX_CONTROLLERS() { return 0; }
  static int32_t get_MAX_ORIGINS() { return 0; }
  static void clear() {}
  static void init() { controllers = rt::newArray(); }
  static int32_t getActionSetHandle(const std::optional<std::string>&) { return -1; }
  static int32_t getCurrentActionSet(int32_t) { return -1; }
  static void activateActionSet(int32_t, int32_t) {}
  static int32_t getFirstActiveHandle() { return -1; }
  static std::vector<int32_t> getConnectedControllers() { return {}; }
  static rt::Value getAnalogActionData(int32_t, int32_t, const rt::Value&) { return rt::Value(); }
  static rt::Ref<DigitalActionData> getDigitalActionData(int32_t, int32_t) {
    return rt::New<DigitalActionData>(false, false);
  }
  static int32_t getAnalogActionHandle(const std::optional<std::string>&) { return -1; }
  static int32_t getDigitalActionHandle(const std::optional<std::string>&) { return -1; }
  // Forgets the records and handlers, for tests.
  static void resetStatics();
};

}  // namespace gx

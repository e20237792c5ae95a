#pragma once
// How the debugger's log would show one entry: prefix, colour, size, emphasis,
// a sound, whether the console opens, a callback. Plain data: the log front
// end accepts a style and shows nothing, so no code reads the fields. The five
// predefined styles are made by the debugger's boot.
#include <optional>
#include <string>

#include "runtime/ClassBuilder.h"

namespace gx {

class LogStyle : public rt::Object {
  GX_CLASS(LogStyle, rt::Object)
 public:
  std::string prefix;
  std::string color = "FFFFFF";  // RRGGBB, stored as given
  int32_t size = 12;
  bool bold = false;
  bool italic = false;
  bool underlined = false;
  std::optional<std::string> errorSound;  // an asset id, or none
  bool openConsole = false;
  rt::Ref<rt::Function> callbackFunction;

  static rt::Ref<LogStyle> NORMAL;
  static rt::Ref<LogStyle> WARNING;
  static rt::Ref<LogStyle> ERROR;
  static rt::Ref<LogStyle> NOTICE;
  static rt::Ref<LogStyle> CONSOLE;

  void construct(std::string prefix = "", std::string color = "FFFFFF", int32_t size = 12, bool bold = false,
                 bool italic = false, bool underlined = false, std::optional<std::string> errorSound = std::nullopt,
                 bool openConsole = false, rt::Ref<rt::Function> callbackFunction = nullptr);

  // The five styles, in the order NORMAL, WARNING, ERROR, NOTICE, CONSOLE;
  // idempotent. resetStatics makes them again (tests).
  static void initStatics();
  static void resetStatics();
};

}  // namespace gx

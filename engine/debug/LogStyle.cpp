/*
 * Builds log style records and the five shared ones behind the static references. Those references
 * start out null, so initStatics has to run before a style is used through them. The constructor
 * puts its arguments into the fields without checking them.
 */
#include "engine/debug/LogStyle.h"

namespace gx {

rt::Ref<LogStyle> LogStyle::NORMAL;
rt::Ref<LogStyle> LogStyle::WARNING;
rt::Ref<LogStyle> LogStyle::ERROR;
rt::Ref<LogStyle> LogStyle::NOTICE;
rt::Ref<LogStyle> LogStyle::CONSOLE;

namespace {
// Shared by WARNING and ERROR, the two predefined styles that carry a sound.
const char* const kBeep = "gx/sounds/beep";
}

void LogStyle::construct(std::string prefix0, std::string color0, int32_t size0, bool bold0, bool italic0,
                         bool underlined0, std::optional<std::string> errorSound0, bool openConsole0,
                         rt::Ref<rt::Function> callbackFunction0) {
  rt::Object::construct();
  prefix = std::move(prefix0);
  color = std::move(color0);
  size = size0;
  bold = bold0;
  italic = italic0;
  underlined = underlined0;
  errorSound = std::move(errorSound0);
  openConsole = openConsole0;
  callbackFunction = std::move(callbackFunction0);
}

void LogStyle::initStatics() {
  // NORMAL stands for all five: once it is set, a repeat call returns here and the existing
  // objects keep their identity.
  if (NORMAL) return;
  NORMAL = rt::New<LogStyle>();
  // The three false values are bold, italic and underlined, and the final true is openConsole.
  // NOTICE and CONSOLE leave these at their defaults, so they have no sound and do not ask for the
  // console.
  WARNING = rt::New<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, kBeep, true);
  ERROR = rt::New<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, kBeep, true);
  NOTICE = rt::New<LogStyle>("[NOTICE] ", "5CF878");
  CONSOLE = rt::New<LogStyle>("> ", "5A96FA");
}

void LogStyle::resetStatics() {
  // Clearing NORMAL is what lets initStatics past its guard. References taken earlier still point
  // to the old objects, which are no longer the ones in the statics.
  NORMAL = WARNING = ERROR = NOTICE = CONSOLE = nullptr;
  initStatics();
}

GX_DEFINE_CLASS(LogStyle, "gx.system.debug.log.LogStyle") {
  c.field("prefix", &LogStyle::prefix)
      .field("color", &LogStyle::color)
      .field("size", &LogStyle::size)
      .field("bold", &LogStyle::bold)
      .field("italic", &LogStyle::italic)
      .field("underlined", &LogStyle::underlined)
      .field("errorSound", &LogStyle::errorSound)
      .field("openConsole", &LogStyle::openConsole)
      .field("callbackFunction", &LogStyle::callbackFunction)
      .staticField("NORMAL", &LogStyle::NORMAL)
      .staticField("WARNING", &LogStyle::WARNING)
      .staticField("ERROR", &LogStyle::ERROR)
      .staticField("NOTICE", &LogStyle::NOTICE)
      .staticField("CONSOLE", &LogStyle::CONSOLE)
      .constructor<std::string, std::string, int32_t, bool, bool, bool, std::optional<std::string>, bool,
                   rt::Ref<rt::Function>>({std::string(""), std::string("FFFFFF"), 12, false, false, false,
                                           rt::Value(), false, rt::Value()});
}

}  // namespace gx

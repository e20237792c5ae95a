/*
 * Switches the program-wide trace function between this object's processTraceData and the function
 * saved in construct. Turning redirection off relies on that saved function, so construct has to
 * run first.
 */
#include "engine/debug/LogFrontEnd.h"

#include "engine/debug/LogStyle.h"
#include "runtime/TraceFunction.h"

namespace gx {

void LogFrontEnd::construct() {
  rt::Object::construct();
  redirectTraces = false;
  // Read before this object redirects anything, so the saved function is not its own
  // processTraceData.
  _standardTraceFunction = rt::traceFunction();
}

bool LogFrontEnd::set_redirectTraces(bool redirect) {
  // There is no check for an unchanged value: passing true twice installs a second binding.
  rt::setTraceFunction(redirect ? rt::bind(this, &LogFrontEnd::processTraceData) : _standardTraceFunction);
  redirectTraces = redirect;
  return redirect;
}

GX_DEFINE_CLASS(LogFrontEnd, "gx.system.frontEnds.LogFrontEnd") {
  c.field("redirectTraces", &LogFrontEnd::redirectTraces, &LogFrontEnd::set_redirectTraces)
      .field("_standardTraceFunction", &LogFrontEnd::_standardTraceFunction)
      .method("add", &LogFrontEnd::add)
      .method("warn", &LogFrontEnd::warn)
      .method("error", &LogFrontEnd::error)
      .method("notice", &LogFrontEnd::notice)
      .method("advanced", &LogFrontEnd::advanced, {rt::Value(), rt::Value(), false})
      .method("clear", &LogFrontEnd::clear)
      .method("set_redirectTraces", &LogFrontEnd::set_redirectTraces)
      .method("processTraceData", &LogFrontEnd::processTraceData)
      .constructor<>();
}

}  // namespace gx

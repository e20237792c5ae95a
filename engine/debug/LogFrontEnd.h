#pragma once
// The debugger log front end (GxG.log). No log window is ever built, so every
// entry is accepted and dropped. What it does hold is the trace redirection:
// while `redirectTraces` is on, the program-wide trace function is this front
// end's processTraceData, and every trace of the program is dropped with it.
#include "runtime/ClassBuilder.h"

namespace gx {

class LogStyle;

class LogFrontEnd : public rt::Object {
  GX_CLASS(LogFrontEnd, rt::Object)
 public:
  // Written through set_redirectTraces by name in accessor mode; a plain
  // write stores only.
  bool redirectTraces = false;

  // Captures the trace function installed at this moment.
  void construct();

  void add(const rt::Value& data) { (void)data; }
  void warn(const rt::Value& data) { (void)data; }
  void error(const rt::Value& data) { (void)data; }
  void notice(const rt::Value& data) { (void)data; }
  void advanced(const rt::Value& data, const rt::Ref<LogStyle>& style = nullptr, bool fireOnce = false) {
    (void)data, (void)style, (void)fireOnce;
  }
  void clear() {}
  // On: installs a new binding of processTraceData. Off: puts back the
  // function captured at construction, whatever was installed in between.
  bool set_redirectTraces(bool redirect);
  // The trace function while redirected: the value and the position's extra
  // values would go to the log window, which does not exist.
  void processTraceData(const rt::Value& value, const rt::Value& position) { (void)value, (void)position; }

 private:
  rt::Ref<rt::Function> _standardTraceFunction;
};

}  // namespace gx

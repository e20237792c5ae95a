#pragma once
// The program-wide trace function: every trace of the program (GX_TRACE,
// rt::trace) passes through one replaceable function value, called with the
// traced value and a position record {fileName, lineNumber, customParams}
// (customParams: an array of the call's extra values, or null). The default
// writes "fileName:lineNumber: text" through the diagnostic output, the extra
// values after the text, ", " apart. While the default is installed a trace
// takes the direct road and allocates nothing.
#include <cstdint>
#include <string_view>

#include "runtime/Function.h"
#include "runtime/Record.h"

namespace rt {

// The installed function (the default one when nothing else was installed).
Ref<Function> traceFunction();
// Installs f; null installs the default again.
void setTraceFunction(Ref<Function> f);
// The position record of a trace.
Ref<Record> tracePosition(std::string_view fileName, int32_t lineNumber, Value customParams = Value());
// Sends a value through the installed function.
void traceValue(const Value& value, const Value& position);

}  // namespace rt

#pragma once
// Diagnostic output: one line per message on standard output, in the form
// "file:line: message" with the source file's name (no folders). Every trace
// passes through the program-wide trace function (TraceFunction.h), which
// writes that line unless something else was installed.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

void trace(const char* file, int line, std::string_view message);

// Tests capture diagnostics through a sink; null restores standard output.
using TraceSink = std::function<void(std::string_view line)>;
void setTraceSink(TraceSink sink);

}  // namespace rt

#define GX_TRACE(msg) ::rt::trace(__FILE__, __LINE__, (msg))

#pragma once
// The window and rendering-context attributes while the program entry builds
// them: runtime records (null where unset), so a configuration record and the
// "--window-<field>=<value>" options can set any field by name. They become
// the platform's structs only when the window is created.
#include <string>
#include <vector>

#include "platform/app/Attributes.h"
#include "runtime/Record.h"

namespace app {

// The window record with its rendering-context record under "context".
rt::Ref<rt::Record> defaultWindowRecord();

// Every field of config goes into the window record when it has that field,
// else into the context record when that has it; any other field is ignored.
void mergeWindowConfig(rt::Record& window, const rt::Value& config);

// Applies every "--window-<field>=<value>" argument, the value read as the
// field's type. An unknown field or a value of the wrong type is ignored with
// one diagnostic line; other arguments are not the window's.
void applyWindowOptions(rt::Record& window, const std::vector<std::string>& args);

platform::WindowAttributes toWindowAttributes(const rt::Record& window);

}  // namespace app

#pragma once
// The command language's one error value of its own: EInvalidAccess(field),
// raised (inside the runtime's error) when a command reads or writes a field
// of null. Every other failure is the runtime's error with a text.
#include <string>

#include "runtime/Enum.h"
#include "runtime/Error.h"

namespace gx::command {

enum class CommandError { EInvalidAccess };

// The value EInvalidAccess(field).
rt::Value invalidAccess(const std::string& field);
[[noreturn]] void raiseInvalidAccess(const std::string& field);

}  // namespace gx::command

GX_DECLARE_ENUM(gx::command::CommandError)

/*
 * Builds EInvalidAccess with the field's name as its one argument, and throws that value wrapped
 * in the runtime's error.
 */
#include "engine/debug/console/command/CommandError.h"

GX_DEFINE_ENUM(gx::command::CommandError, "gx.system.debug.console.command.CommandError", "EInvalidAccess")

namespace gx::command {

rt::Value invalidAccess(const std::string& field) {
  return rt::EnumTraits<CommandError>::info().create("EInvalidAccess", {rt::Value(field)});
}

void raiseInvalidAccess(const std::string& field) { throw rt::Error(invalidAccess(field)); }

}  // namespace gx::command

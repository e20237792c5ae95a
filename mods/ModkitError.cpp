/*
 * Names the three grades, fills in one report by value and registers the grade and the report's
 * four fields with the runtime.
 */
#include "mods/ModkitError.h"

GX_DEFINE_CONSTANT_ENUM(mods::ModkitErrorType, "modkit.ModkitErrorType", "NOTICE", "WARNING", "ERROR")

namespace mods {

const char* toString(ModkitErrorType type) {
  switch (type) {
    case ModkitErrorType::NOTICE: return "NOTICE";
    case ModkitErrorType::WARNING: return "WARNING";
    case ModkitErrorType::ERROR: return "ERROR";
  }
  // Reached only by a value outside the enum, such as one cast from an integer; it then reads as
  // the gravest grade.
  return "ERROR";
}

void ModkitError::construct(ModkitErrorType severity0, std::string code0, std::string message0, std::string origin0) {
  severity = severity0;
  code = std::move(code0);
  message = std::move(message0);
  origin = std::move(origin0);
}

GX_DEFINE_CLASS(ModkitError, "modkit.ModkitError") {
  c.field("severity", &ModkitError::severity)
      .field("code", &ModkitError::code)
      .field("message", &ModkitError::message)
      .field("origin", &ModkitError::origin);
}

}  // namespace mods

#pragma once
// One problem the mod loader found: how grave, a fixed lower-case code, a
// readable message, and the operation that found it ("unknown" when none).
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Enum.h"

namespace mods {

// In this order: NOTICE < WARNING < ERROR.
enum class ModkitErrorType { NOTICE, WARNING, ERROR };

const char* toString(ModkitErrorType type);

class ModkitError : public rt::Object {
  GX_CLASS(ModkitError, rt::Object)
 public:
  void construct(ModkitErrorType severity0, std::string code0, std::string message0, std::string origin0);

 private:
  ModkitErrorType severity = ModkitErrorType::NOTICE;
  std::string code;
  std::string message;
  std::string origin;
};

}  // namespace mods

GX_DECLARE_ENUM(mods::ModkitErrorType)

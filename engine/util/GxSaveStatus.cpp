#include "engine/util/GxSaveStatus.h"

// By name its values print as their C++ text form does.
GX_DEFINE_PREFIXED_CONSTANT_ENUM(gx::GxSaveStatus, "gx.util.GxSaveStatus", "GxSaveStatus.", "SUCCESS", "PENDING",
                                 "ERROR")

namespace gx {

std::string toString(GxSaveStatus s) {
  return "GxSaveStatus." + rt::EnumTraits<GxSaveStatus>::info().names()[size_t(s)];
}

}  // namespace gx

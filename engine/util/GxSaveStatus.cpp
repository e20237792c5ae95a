#include "engine/util/GxSaveStatus.h"

GX_DEFINE_ENUM(gx::GxSaveStatus, "gx.util.GxSaveStatus", "SUCCESS", "PENDING", "ERROR")

namespace gx {

std::string toString(GxSaveStatus s) {
  return "GxSaveStatus." + rt::EnumTraits<GxSaveStatus>::info().names()[size_t(s)];
}

}  // namespace gx

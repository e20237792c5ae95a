#pragma once
// The outcome of a save slot's write.
#include <string>

#include "runtime/Enum.h"

namespace gx {

enum class GxSaveStatus { SUCCESS, PENDING, ERROR };

// "GxSaveStatus." and the constructor's name.
std::string toString(GxSaveStatus s);

}  // namespace gx

GX_DECLARE_ENUM(gx::GxSaveStatus)

/*
 * Defines the destructor where GxState, only forward-declared in the header, is complete.
 */
#include "engine/core/GxGameBase.h"

#include "engine/core/GxState.h"

namespace gx {

GxGameBase::~GxGameBase() = default;

}  // namespace gx

/*
 * Sends floats through a saturating cut and leaves other kinds to valueToInt.
 */
#include "game/data/WholeCount.h"

#include "runtime/Numbers.h"
#include "runtime/TypeConv.h"

namespace game {

int32_t wholeCount(const rt::Value& v) {
  return v.isFloat() ? rt::toInt32Saturating(v.asFloat()) : rt::valueToInt(v);
}

}  // namespace game

/*
 * Fixes an error's text at construction, so what() needs no conversion.
 */
#include "runtime/Error.h"

namespace rt {

Error::Error(Value value) : value_(std::move(value)), text_(value_.toString()) {}

}  // namespace rt

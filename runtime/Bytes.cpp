/*
 * Converts by explicit length, so zero bytes do not end the text.
 */
#include "runtime/Bytes.h"

#include "runtime/Utf8.h"

namespace rt {

std::string Bytes::toString() const {
  return utf8::sanitize(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace rt

// Feeds arbitrary bytes to the runtime's number and UTF-8 readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/Numbers.h"
#include "runtime/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view s(reinterpret_cast<const char*>(data), size);
  (void)rt::parseInt(s);
  (void)rt::parseInt(s, rt::IntOverflow::Saturate);
  (void)rt::parseFloat(s);
  size_t n = rt::utf8::length(s);
  (void)rt::utf8::slice(s, n / 3, n);
  (void)rt::utf8::sanitize(s);
  return 0;
}

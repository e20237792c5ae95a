#pragma once
// The body of every fuzz target: one input through its check; a broken
// property is printed and aborts, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace gxfuzz {

using Check = std::string (*)(std::string_view input);

inline int runCheck(Check check, const uint8_t* data, size_t size) {
  std::string problem = check(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace gxfuzz

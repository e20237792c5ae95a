/*
 * Both functions copy the input and shift letters by their offset: 'C' - 'A' + 'a' gives 'c'.
 */
#include "runtime/TextCase.h"

namespace rt {

std::string toLowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string toUpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

}  // namespace rt

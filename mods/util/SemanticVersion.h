#pragma once
// A version major.minor.patch with an optional pre-release part, where each
// number may be the wildcard "*" (stored as -1). fromString raises an
// rt::Error carrying the message when the text does not parse.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace mods {

class SemanticVersion : public rt::Object {
  GX_CLASS(SemanticVersion, rt::Object)
 public:
  int32_t major = 0;
  int32_t minor = 0;

  void construct() {}

  // This version is the requirement, offered what is offered: 3 when the
  // offer satisfies it, 2 an older patch, 1 an older minor, 0 another major.
  int32_t checkCompatibility(const SemanticVersion& offered) const;
  // -1 when this ranks above other, 1 when other ranks above, 0 when equal
  // or a wildcard decides nothing.
  int32_t compare(const SemanticVersion& other) const;
  bool isEqualTo(const SemanticVersion& other) const { return compare(other) == 0; }
  bool isNewerThan(const SemanticVersion& other) const { return compare(other) == -1; }
  std::string toString() const override { return effective; }

  static rt::Ref<SemanticVersion> fromString(const std::string& text);

 private:
  std::string original;
  std::string effective;
  int32_t patch = 0;
  std::vector<std::string> preRelease;
};

}  // namespace mods

#pragma once
// The engine's version record; GxG.VERSION holds the one instance.
#include "runtime/ClassBuilder.h"

namespace gx {

class GxVersion : public rt::Object {
  GX_CLASS(GxVersion, rt::Object)
 public:
  // The source revision; empty unless a build sets it.
  static std::string sha;

  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;

  void construct(int32_t major0 = 0, int32_t minor0 = 0, int32_t patch0 = 0);
  // "Gx 4.9.0", then "@" and the first seven characters of sha when it is set.
  std::string toString() const override;
};

}  // namespace gx

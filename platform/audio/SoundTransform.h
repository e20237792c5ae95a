#pragma once
// A volume (0..1 by use, not clamped) and a pan (-1 left .. 1 right) handed
// to a channel, which copies them.
#include "runtime/ClassBuilder.h"

namespace platform {

class SoundTransform : public rt::Object {
  GX_CLASS(SoundTransform, rt::Object)
 public:
  double volume = 1;
  double pan = 0;

  void construct(double volume0 = 1, double pan0 = 0) { volume = volume0, pan = pan0; }
};

}  // namespace platform

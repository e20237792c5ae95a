#pragma once
// Sounds that share one volume factor. The group and its sounds keep each
// other's membership in step: the group's add and remove go through the
// sound's group setter, which stores the new group before it calls the old
// group's remove, so the two never recurse forever.
#include <vector>

#include "runtime/ClassBuilder.h"

namespace gx {

class GxSound;

class GxSoundGroup : public rt::Object {
  GX_CLASS(GxSoundGroup, rt::Object)
 public:
  std::vector<rt::Ref<GxSound>> sounds;
  double volume = 1;  // not clamped

  void construct(double volume0 = 1);
  bool add(const rt::Ref<GxSound>& sound);
  bool remove(const rt::Ref<GxSound>& sound);
  void pause();
  void resume();
  double set_volume(double value);
  bool contains(const GxSound* sound) const;
};

}  // namespace gx

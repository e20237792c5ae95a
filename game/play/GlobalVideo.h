#pragma once
// Stand-in for the holder of the current video until the video module
// exists: one handler, and whether it is a WebM one.
#include "runtime/ClassBuilder.h"

namespace game {

class GlobalVideo : public rt::Object {
  GX_CLASS(GlobalVideo, rt::Object)
 public:
  static bool isWebm;

  static void setWebm(rt::Ref<rt::Object> handler);
  static rt::Ref<rt::Object> get();
  static void resetStatics();

 private:
  static rt::Ref<rt::Object> current;
};

}  // namespace game

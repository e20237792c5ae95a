#pragma once
// What the program has loaded of itself: its byte counts. Every display
// object on the stage reads the one record through `loaderInfo`; the program
// is complete on start-up (its resources are compiled in), and the preloader
// host keeps the counts of its loading events here.
#include "runtime/ClassBuilder.h"

namespace platform {

class LoaderInfo : public rt::Object {
  GX_CLASS(LoaderInfo, rt::Object)
 public:
  int32_t bytesLoaded = 0;
  int32_t bytesTotal = 0;
  void construct() {}
};

}  // namespace platform

#pragma once
// The holder of the current background video, statics only: every screen
// reaches the video through `get` (by member name), and `calc` gives the
// letterbox that fits the 1280 x 720 design picture into the window.
// `video` (a stream-video handler) is never set in this program.
#include "runtime/ClassBuilder.h"

namespace game {

class GlobalVideo : public rt::Object {
  GX_CLASS(GlobalVideo, rt::Object)
 public:
  static rt::Ref<rt::Object> video;
  // The current WebM handler, kept after its song ends.
  static rt::Ref<rt::Object> webm;
  static bool isWebm;
  static bool isAndroid;
  static double daAlpha1;
  static double daAlpha2;

  // `webm` = the handler; `isWebm` true from then on.
  static void setWebm(rt::Ref<rt::Object> handler);
  static void setVid(rt::Ref<rt::Object> player);
  static rt::Ref<rt::Object> getWebm() { return webm; }
  static rt::Ref<rt::Object> getVid() { return video; }
  // `webm` while `isWebm`, else `video`; null before the first setWebm.
  static rt::Ref<rt::Object> get();
  // 0 x, 1 y, 2 width, 3 height of the letterbox over the stage's size (the
  // design size without a stage); null for any other selector.
  static rt::Value calc(int32_t selector);
  static void resetStatics();
};

}  // namespace game

/*
 * Holds two video handler references with a flag that picks between them, and computes where the
 * design picture fits on the stage. Setting the WebM handler raises the flag, and get then returns
 * that handler until resetStatics. All of it is static state, published by name in the class
 * definition at the end.
 */
#include "game/play/GlobalVideo.h"

#include <cmath>

#include "game/data/GameDimensions.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"

namespace game {

rt::Ref<rt::Object> GlobalVideo::video;
rt::Ref<rt::Object> GlobalVideo::webm;
bool GlobalVideo::isWebm = false;
bool GlobalVideo::isAndroid = false;
double GlobalVideo::daAlpha1 = 0.2;
double GlobalVideo::daAlpha2 = 1.0;

void GlobalVideo::setWebm(rt::Ref<rt::Object> handler) {
  webm = std::move(handler);
  isWebm = true;
}

// Leaves isWebm alone, so once setWebm has run, get still returns the WebM handler.
void GlobalVideo::setVid(rt::Ref<rt::Object> player) { video = std::move(player); }

rt::Ref<rt::Object> GlobalVideo::get() { return isWebm ? webm : video; }

rt::Value GlobalVideo::calc(int32_t selector) {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  const double W = stage ? stage->get_stageWidth() : GameDimensions::width;
  const double H = stage ? stage->get_stageHeight() : GameDimensions::height;
  const double GW = GameDimensions::width;
  const double GH = GameDimensions::height;
  // Each fit size is the extent one axis needs to match the other at full size. On a 1000 x 720
  // stage fitW is 1280 and fitH is 562.5, so x starts at -140 and y at 78.75.
  const double fitW = GW / GH * H;
  const double fitH = GH / GW * W;
  double x = (W - fitW) * 0.5;
  double y = (H - fitH) * 0.5;
  double w = std::trunc(fitW);
  double h = std::trunc(fitH);
  // The axis that overflows is cut to the stage and its offset zeroed. In the 1000 x 720 case the
  // result is x 0, y 78.75, width 1000, height 562.
  if (w > W) w = W, x = 0;
  if (h > H) h = H, y = 0;
  switch (selector) {
    case 0: return rt::Value(x);
    case 1: return rt::Value(y);
    case 2: return rt::Value(w);
    case 3: return rt::Value(h);
    default: return {};
  }
}

void GlobalVideo::resetStatics() {
  video = nullptr;
  webm = nullptr;
  isWebm = false;
  isAndroid = false;
  // These values repeat the initial ones above and have to change together with them.
  daAlpha1 = 0.2;
  daAlpha2 = 1.0;
}

GX_DEFINE_CLASS(GlobalVideo, "game.video.GlobalVideo") {
  c.staticField("video", &GlobalVideo::video)
      .staticField("webm", &GlobalVideo::webm)
      .staticField("isWebm", &GlobalVideo::isWebm)
      .staticField("isAndroid", &GlobalVideo::isAndroid)
      .staticField("daAlpha1", &GlobalVideo::daAlpha1)
      .staticField("daAlpha2", &GlobalVideo::daAlpha2)
      .staticMethod("setWebm", &GlobalVideo::setWebm)
      .staticMethod("setVid", &GlobalVideo::setVid)
      .staticMethod("getWebm", &GlobalVideo::getWebm)
      .staticMethod("getVid", &GlobalVideo::getVid)
      .staticMethod("get", &GlobalVideo::get)
      .staticMethod("calc", &GlobalVideo::calc);
}

}  // namespace game

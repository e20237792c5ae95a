#include "game/play/GlobalVideo.h"

namespace game {

bool GlobalVideo::isWebm = false;
rt::Ref<rt::Object> GlobalVideo::current;

void GlobalVideo::setWebm(rt::Ref<rt::Object> handler) {
  current = std::move(handler);
  isWebm = true;
}

rt::Ref<rt::Object> GlobalVideo::get() { return current; }

void GlobalVideo::resetStatics() {
  current = nullptr;
  isWebm = false;
}

GX_DEFINE_CLASS(GlobalVideo, "game.video.GlobalVideo") {
  c.staticField("isWebm", &GlobalVideo::isWebm)
      .staticMethod("setWebm", &GlobalVideo::setWebm)
      .staticMethod("get", &GlobalVideo::get);
}

}  // namespace game

#include "game/play/BackgroundDancer.h"

#include <numeric>
#include <vector>

#include "engine/render/GxAnimationController.h"
#include "game/data/Paths.h"

namespace game {

namespace {

constexpr const char* PREFIX = "bg dancer sketch PINK";
constexpr int32_t FRAME_RATE = 24;

std::vector<int32_t> range(int32_t from, int32_t to) {
  std::vector<int32_t> v(size_t(to - from + 1));
  std::iota(v.begin(), v.end(), from);
  return v;
}

}  // namespace

void BackgroundDancer::construct(double x, double y) {
  danceDir = false;
  gx::GxSprite::construct(x, y);
  set_frames(Paths::getSparrowAtlas("limo/limoDancer", std::string("week4")));
  animation->addByIndices("danceLeft", PREFIX, range(0, 14), "", FRAME_RATE, false);
  animation->addByIndices("danceRight", PREFIX, range(15, 29), "", FRAME_RATE, false);
  animation->play("danceLeft");
  antialiasing = true;
}

void BackgroundDancer::dance() {
  danceDir = !danceDir;
  animation->play(danceDir ? "danceRight" : "danceLeft", true);
}

GX_DEFINE_CLASS(BackgroundDancer, "game.play.BackgroundDancer") {
  c.field("danceDir", &BackgroundDancer::danceDir).method("dance", &BackgroundDancer::dance);
}

}  // namespace game

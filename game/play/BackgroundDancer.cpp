/*
 * Cuts one atlas animation of the limo dancer into a left and a right step and swaps between them
 * on each dance call. construct leaves the flag false with the left step playing, so the first
 * dance goes right.
 */
#include "game/play/BackgroundDancer.h"

#include <vector>

#include "engine/render/GxAnimationController.h"
#include "game/data/CoolUtil.h"
#include "game/data/Paths.h"

namespace game {

namespace {

constexpr const char* PREFIX = "bg dancer sketch PINK";
constexpr int32_t FRAME_RATE = 24;

}  // namespace

void BackgroundDancer::construct(double x, double y) {
  danceDir = false;
  gx::GxSprite::construct(x, y);
  set_frames(Paths::getSparrowAtlas("limo/limoDancer", std::string("week4")));
  // Both steps share PREFIX and divide its frames at 15.
  animation->addByIndices("danceLeft", PREFIX, CoolUtil::numberArray(15, 0), "", FRAME_RATE, false);
  animation->addByIndices("danceRight", PREFIX, CoolUtil::numberArray(30, 15), "", FRAME_RATE, false);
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

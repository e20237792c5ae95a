/*
 * A crowd sprite whose two steps are cut from one atlas prefix, and whose mood changes by
 * registering the same two step names again from another prefix. dance knows only those names, so
 * it serves both moods.
 */
#include "game/play/BackgroundGirls.h"

#include <vector>

#include "game/data/CoolUtil.h"
#include "game/data/Paths.h"

namespace game {

namespace {

constexpr int32_t GIRLS_FRAME_RATE = 24;

}  // namespace

void BackgroundGirls::construct(double x, double y) {
  danceDir = false;
  gx::GxSprite::construct(x, y);
  set_frames(Paths::getSparrowAtlas("weeb/bgFreaks", std::string("week6")));
  addDances("BG girls group");
  animation->play("danceLeft");
}

void BackgroundGirls::addDances(std::string_view prefix) {
  // Frame 14 sits between the two steps and belongs to neither.
  animation->addByIndices("danceLeft", prefix, CoolUtil::numberArray(14, 0), "", GIRLS_FRAME_RATE, false);
  animation->addByIndices("danceRight", prefix, CoolUtil::numberArray(30, 15), "", GIRLS_FRAME_RATE, false);
}

void BackgroundGirls::getScared() {
  // The new frames replace the old under the same names; the dance call then starts one of them
  // and flips the side.
  addDances("BG fangirls dissuaded");
  dance();
}

void BackgroundGirls::dance() {
  // The flag is read before it flips: false plays danceRight and leaves true, so the next call
  // plays danceLeft.
  const bool left = danceDir;
  danceDir = !danceDir;
  animation->play(left ? "danceLeft" : "danceRight", true);
}

GX_DEFINE_CLASS(BackgroundGirls, "game.play.BackgroundGirls") {
  c.field("danceDir", &BackgroundGirls::danceDir)
      .method("getScared", &BackgroundGirls::getScared)
      .method("dance", &BackgroundGirls::dance);
}

}  // namespace game

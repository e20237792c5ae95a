#include "game/play/Boyfriend.h"

#include "engine/render/GxAnimationController.h"

namespace game {

namespace {
// The idle restarts here after a miss, in the settling part of the pose.
constexpr int32_t IDLE_AFTER_MISS_FRAME = 10;
}  // namespace

void Boyfriend::construct(double x, double y, std::string character) {
  stunned_ = false;
  Character::construct(x, y, std::move(character), true);
}

void Boyfriend::update(double elapsed) {
  if (!debugMode) {
    if (currentStartsWith("sing"))
      holdTimer_ += elapsed;
    else
      holdTimer_ = 0;
    if (currentEndsWith("miss") && currentFinished()) playAnim("idle", true, false, IDLE_AFTER_MISS_FRAME);
    if (currentIs("firstDeath") && currentFinished()) playAnim("deathLoop");
  }
  Character::update(elapsed);
}

GX_DEFINE_CLASS(Boyfriend, "game.play.Boyfriend") {
  c.field("stunned", &Boyfriend::stunned_).method("update", &Boyfriend::update);
}

}  // namespace game

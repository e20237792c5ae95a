#pragma once
// A character's portrait beside the health bar (or beside a song's name): one
// two-cell animation per character from the shared 150 x 150 grid, the
// normal face at frame 0 and the losing face at frame 1, fixed on the
// screen. With a tracked sprite it stands just right of it.
#include <string>

#include "engine/render/GxSprite.h"

namespace game {

class HealthIcon : public gx::GxSprite {
  GX_CLASS(HealthIcon, gx::GxSprite)
 public:
  // The sprite the icon stands beside, following it every frame.
  void setSprTracker(rt::Ref<gx::GxSprite> sprite) { sprTracker_ = std::move(sprite); }

  // The player's icon is flipped to face the other way.
  void construct(std::string character = "bf", bool isPlayer = false);
  void update(double elapsed) override;

 private:
  rt::Ref<gx::GxSprite> sprTracker_;
};

}  // namespace game

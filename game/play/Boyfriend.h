#pragma once
// The player's singer: a Character on the player's side that keeps its own
// hold timer, settles back into its idle after a miss pose, and loops its
// death once the first death animation has played.
#include "game/play/Character.h"

namespace game {

class Boyfriend : public Character {
  GX_CLASS(Boyfriend, Character)
 public:
  // The player may not act.
  bool stunned() const { return stunned_; }
  void setStunned(bool stunned) { stunned_ = stunned; }

  void construct(double x = 0, double y = 0, std::string character = "bf");
  void update(double elapsed) override;

 private:
  bool stunned_ = false;
};

}  // namespace game

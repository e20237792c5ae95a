#pragma once
// The overlay over a lost song: the player character's death version at the
// same place on the screen, the loss sound and the death animation, the
// camera gliding onto the body, then the looping game-over music. Accept
// retries the song (confirm animation, end jingle, a fade to black, a new
// play state 2.7 s later); back returns to the story menu or free play.
#include <string>

#include "engine/render/GxObject.h"
#include "game/data/MusicBeatSubstate.h"
#include "game/play/Boyfriend.h"

namespace game {

class GameOverSubstate : public MusicBeatSubstate {
  GX_CLASS(GameOverSubstate, MusicBeatSubstate)
 public:
  // The player character's screen position.
  void construct(double x = 0, double y = 0);
  void update(double elapsed) override;
  void beatHit() override {}
  // Starts the retry sequence, once.
  void endBullshit();

 private:
  bool showingFirstDeath() const;
  void goBack();
  void retry();

  rt::Ref<Boyfriend> bf;
  rt::Ref<gx::GxObject> camFollow;
  std::string stageSuffix;
  bool isEnding = false;
};

}  // namespace game

#pragma once
// The rare stand-in for the pause overlay: a whole screen with a picture, a
// dancing character and two buttons, replay (the same song again from its
// start) and cancel (the main menu). Left or right flips the choice; each
// button shows frame 1 of its one animation when chosen, frame 0 otherwise.
#include "engine/render/GxSprite.h"
#include "game/data/MusicBeatState.h"

namespace game {

class LuteboxPause : public MusicBeatState {
  GX_CLASS(LuteboxPause, MusicBeatState)
 public:
  void construct();
  void create() override;
  void update(double elapsed) override;
  void changeThing();

 private:
  rt::Ref<gx::GxSprite> addButton(double x, double y, const char* first, const char* second);

  rt::Ref<gx::GxSprite> replayButton;
  rt::Ref<gx::GxSprite> cancelButton;
  bool replaySelect = false;
};

}  // namespace game

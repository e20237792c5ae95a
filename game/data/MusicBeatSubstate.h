#pragma once
// The base of the pause and game-over overlays: on each update it turns the
// song clock into a step and a beat and calls beatHit when a new step is a
// multiple of 4 (also one passed when the clock moved on by a few steps at
// once, SongStep.h). Unlike the states it takes a tempo change only once the
// song position is past it.
#include "engine/core/GxSubState.h"

namespace game {

class MusicBeatSubstate : public gx::GxSubState {
  GX_CLASS(MusicBeatSubstate, gx::GxSubState)
 public:
  // A transparent background.
  void construct();

  // The first player's controls; null until the controls exist.
  rt::Value get_controls();
  void update(double elapsed) override;
  void updateCurStep();
  void stepHit();
  virtual void beatHit() {}

 protected:
  int32_t curStep = 0;
  int32_t curBeat = 0;

 private:
  double lastBeat = 0;
  double lastStep = 0;
};

}  // namespace game

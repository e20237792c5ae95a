/*
 * Gives an overlay its own step and beat count, taken from the song clock on each update. update
 * replays the steps to be reported and calls beatHit directly on multiples of four, without going
 * through stepHit, and then runs the base class's update. The count starts at 0 with each
 * construct and is not shared with the screen below.
 */
#include "game/data/MusicBeatSubstate.h"

#include "game/data/PlayerSettings.h"
#include "game/data/SongStep.h"
#include "runtime/Numbers.h"

namespace game {

void MusicBeatSubstate::construct() {
  lastBeat = 0;
  lastStep = 0;
  curStep = 0;
  curBeat = 0;
  gx::GxSubState::construct();
}

rt::Value MusicBeatSubstate::get_controls() { return PlayerSettings::firstControls(); }

void MusicBeatSubstate::update(double elapsed) {
  const int32_t oldStep = curStep;
  updateCurStep();
  const int32_t reached = curStep;
  for (int64_t step = firstStepReported(oldStep, reached); step <= reached; ++step) {
    // beatHit sees the step and beat it is called for, not the ones finally reached: passing step
    // 8 on the way to 10 calls it with curStep 8 and curBeat 2.
    curStep = int32_t(step);
    curBeat = rt::floorToInt(curStep * 0.25);
    if (rt::imod(curStep, 4) == 0) beatHit();
  }
  // Set again because beatHit can write curStep.
  curStep = reached;
  curBeat = rt::floorToInt(curStep * 0.25);
  gx::GxSubState::update(elapsed);
}

void MusicBeatSubstate::updateCurStep() { curStep = songStep(AtEntryTime::NotYet); }

void MusicBeatSubstate::stepHit() {
  if (rt::imod(curStep, 4) == 0) beatHit();
}

GX_DEFINE_CLASS(MusicBeatSubstate, "game.data.MusicBeatSubstate") {
  c.field("lastBeat", &MusicBeatSubstate::lastBeat)
      .field("lastStep", &MusicBeatSubstate::lastStep)
      .field("curStep", &MusicBeatSubstate::curStep)
      .field("curBeat", &MusicBeatSubstate::curBeat)
      .property("controls", &MusicBeatSubstate::get_controls)
      .method("get_controls", &MusicBeatSubstate::get_controls)
      .method("update", &MusicBeatSubstate::update)
      .method("updateCurStep", &MusicBeatSubstate::updateCurStep)
      .method("stepHit", &MusicBeatSubstate::stepHit)
      .method("beatHit", &MusicBeatSubstate::beatHit)
      .constructor<>();
}

}  // namespace game

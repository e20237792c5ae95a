#pragma once
// The play state's player input: the stage's key events (a lane's key down
// hits the earliest hittable note of the lane; each lane is held until its
// key comes up), and the key pass of every update: the controls' held,
// pressed and released lanes, the held pieces played while held, the
// gamepad's presses (misses without ghost tapping, the press records of the
// replay), bot play's and a replay's hits, the singer back to idle and the
// strums' press animation.
#include <array>
#include <cstdint>
#include <vector>

#include "game/play/NoteCallbacks.h"
#include "game/play/SongScript.h"
#include "runtime/Ref.h"

namespace platform {
class KeyboardEvent;
}  // namespace platform

namespace rt {
class Function;
}  // namespace rt

namespace gxtest {
template <class T>
struct Access;
}  // namespace gxtest

namespace game {

class Ana;
class HitJudge;
class Note;
class NoteLanes;
class PlayHud;
class ReplayPlayback;
class ScoreKeeper;
class SongClock;

class PlayerInput {
 public:
  PlayerInput(const SongClock& clock, NoteLanes& lanes, HitJudge& judge, ScoreKeeper& score, PlayHud& hud,
              const ReplayPlayback& playback, ScriptSlot script);
  ~PlayerInput();
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  // Class-wide by name (the play state's statics).
  static std::vector<bool> noteBools;
  static int32_t repPresses;
  static int32_t repReleases;
  static void resetStatics();

  // The four lanes up (each new play state).
  void construct();

  // The stage's key listeners (they reach the play state while it is live
  // and current); stopping twice is harmless.
  void listen(rt::Ref<rt::Function> keyDown, rt::Ref<rt::Function> keyUp);
  void stopListening();

  // A key of the stage went down or up. A key's lane is its kit code (the
  // arrows 37-40), then the four binds compared without case, the last
  // match winning. A press hits the lane's note hittable at its moment
  // (SongClock::positionAt of the event's time), judged there.
  void onKeyDown(const platform::KeyboardEvent& event);
  void onKeyUp(const platform::KeyboardEvent& event);
  // The key pass of the update at the song position `position` (ms): its
  // hits and misses are judged there.
  void pass(double position);
  // A replay's playback: every live note the run hit by the song position
  // (ms) is hit at the moment the run hit it, with the recorded offset and
  // judgement.
  void playRecordedHits(double position);

 private:
  friend struct PlayStateFields;
  friend struct gxtest::Access<PlayerInput>;

  int32_t laneOf(const platform::KeyboardEvent& event) const;
  void readControls();
  void gamepadPresses(double position);
  void botPlayPass(double position);
  void backToIdle();

  const SongClock& clock_;
  NoteLanes& lanes_;
  HitJudge& judge_;
  ScoreKeeper& score_;
  PlayHud& hud_;
  const ReplayPlayback& playback_;
  ScriptSlot script_;
  std::vector<bool> keys_;
  bool upHold_ = false;
  bool downHold_ = false;
  bool rightHold_ = false;
  bool leftHold_ = false;
  int32_t mashing_ = 0;
  int32_t mashViolations_ = 0;
  std::array<bool, 4> held_{}, pressed_{}, released_{};  // the controls of this key pass
  std::array<rt::Ref<Ana>, 4> pressAna_;
  notecb::PressCandidates pressCandidates_;
  std::vector<rt::Ref<Note>> scratchNotes_;  // the candidates of one gamepad pass
  rt::Ref<rt::Function> keyDownListener_;
  rt::Ref<rt::Function> keyUpListener_;
};

}  // namespace game

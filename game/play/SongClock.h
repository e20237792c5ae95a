#pragma once
// The play state's timekeeper, the song clock's (Conductor's) writer during a
// song: the instrumental (the sound front end's music) and the vocals, the
// song position's upkeep between the steps, the count-in
// before the song, the stall while the song is paused, and the song's
// length and per-song offset. The music sets the position at the song's
// start and whenever a step finds the two more than 20 ms apart (resync);
// between those the clock moves by the frame time.
#include <cstdint>
#include <string>

#include "runtime/Ref.h"

namespace gx {
class GxSound;
}  // namespace gx

namespace rt {
class Function;
}  // namespace rt

namespace gxtest {
template <class T>
struct Access;
}  // namespace gxtest

namespace game {

class SongClock {
 public:
  SongClock();
  ~SongClock();
  SongClock(const SongClock&) = delete;
  SongClock& operator=(const SongClock&) = delete;

  // Class-wide by name (the play state's statics). songOffset: the song's
  // offset file's number (ms), added to every note's time.
  static double songOffset;
  static double timeCurrently;
  static double timeCurrentlyR;
  static double songRate;
  static void resetStatics();

  // The vocals of the song (loaded when the chart needs them), joined to the
  // sound front end's list.
  void loadVocals(const std::string& song, bool needsVoices);
  const rt::Ref<gx::GxSound>& vocals() const { return vocals_; }

  // Waiting for the countdown, counting in, and the song running.
  void awaitCountdown() { startingSong_ = true; }
  void countIn();
  bool startingSong() const { return startingSong_; }
  bool countingIn() const { return startedCountdown_; }
  bool songStarted() const { return songStarted_; }
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }

  // The start of the play state's update: the frame time the advance will
  // add, which the step handler's drift check and resync take into account
  // (the music's time is that of this update's moment).
  void beginUpdate(double elapsed);
  // One frame: the position moves by the frame time (and the song-time
  // estimate follows the game's ticks), and is put on the music when the two
  // have drifted apart. True when the count-in has reached
  // the song's start, which the play state then starts.
  bool advance(double elapsed);
  // Plays the instrumental (not while paused; onComplete ends the song) and
  // the vocals from the start.
  void start(const std::string& song, rt::Ref<rt::Function> onComplete);
  // The vocals and the clock put on the music (the vocals at the music's
  // time; the clock where this update's advance lands it on that time).
  void resync();
  int64_t resyncs() const { return resyncs_; }  // since the state was made
  // Whether the music and the clock are more than the step's tolerance apart.
  bool drifted() const;
  // A step: the song's length as the music now knows it.
  void onStep();
  double songLength() const { return songLength_; }

  // The song's end has begun (endSong runs once); the steps resync no more.
  void beginEnding() { endingSong_ = true; }
  bool ending() const { return endingSong_; }

  // The song position at an instant of the game loop's clock (a key event's
  // time, platform::KeyboardEvent::timeMs): the music's position then while
  // the song plays; otherwise, and for an event without a time, the clock's.
  // A press is judged there (HitJudge::hit).
  double positionAt(double instantMs) const;

  // The tracks: paused for an overlay (only with the music playing), paused
  // when the window loses focus, silenced at the song's end, stopped.
  void stall();
  void pauseTracks();
  void silence();
  void stop();
  void setVocalsVolume(double volume);

 private:
  friend struct PlayStateFields;
  friend struct gxtest::Access<SongClock>;

  rt::Ref<gx::GxSound> vocals_;
  double songLength_ = 0;
  double songPositionBar_ = 0;  // what the position bar shows
  int32_t previousFrameTime_ = 0;
  int32_t lastReportedPlayheadPosition_ = 0;
  double songTime_ = 0;
  bool songStarted_ = false;
  bool startingSong_ = false;
  bool startedCountdown_ = false;
  bool paused_ = false;
  bool endingSong_ = false;
  double fuckingVolume_ = 1;
  double pendingMs_ = 0;  // what this update's advance is still to add
  int64_t resyncs_ = 0;
  // Between beginUpdate and advance.
  bool inUpdate_ = false;
  // The song's start: the clock follows the music from heardFrom_ until
  // it is heard at its pace (heldMs_ so far).
  bool holdUntilHeard_ = false;
  double heardFrom_ = 0;
  double heldMs_ = 0;
  // The next advance puts the clock on the music's time (after a resync
  // between updates, or once the music is first heard).
  bool landNext_ = false;
  // The advance's landing on the music, when it is due: true when taken.
  bool landOnMusic(double elapsed);
  // The start's wait for the music at its time: true while it holds.
  bool holdAtStart(double time, bool playing, double elapsed);
};

}  // namespace game

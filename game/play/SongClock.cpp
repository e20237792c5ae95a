#include "game/play/SongClock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

constexpr double RESYNC_DRIFT = 20;  // ms between the music and the clock before a resync
// The longest the clock follows the music alone at the song's start while
// it is first heard (an output's latency and its first mixes; a track that
// never moves does not hold the song).
constexpr double MAX_HOLD_MS = 250;

rt::Ref<gx::GxSound> music() { return gx::GxG::sound ? gx::GxG::sound->music : nullptr; }

bool musicPlaying() {
  rt::Ref<gx::GxSound> m = music();
  return m && m->get_playing();
}

}  // namespace

double SongClock::songOffset = 0;
double SongClock::timeCurrently = 0;
double SongClock::timeCurrentlyR = 0;
double SongClock::songRate = 1.5;

void SongClock::resetStatics() {
  songOffset = 0;
  timeCurrently = 0;
  timeCurrentlyR = 0;
  songRate = 1.5;
}

SongClock::SongClock() = default;
SongClock::~SongClock() = default;

void SongClock::loadVocals(const std::string& song, bool needsVoices) {
  vocals_ = rt::New<gx::GxSound>();
  if (needsVoices) vocals_->loadEmbedded(rt::Value(Paths::voices(song)));
  GX_TRACE("loaded vocals");
  if (gx::GxG::sound) gx::GxG::sound->list->add(vocals_);
}

void SongClock::countIn() {
  startedCountdown_ = true;
  Conductor::songPosition = -(Conductor::crochet * 5);
}

void SongClock::beginUpdate(double elapsed) {
  pendingMs_ = !startingSong_ && songStarted_ ? elapsed * 1000 : 0;
  inUpdate_ = true;
}

bool SongClock::advance(double elapsed) {
  pendingMs_ = 0;
  inUpdate_ = false;
  if (startingSong_) {
    if (!startedCountdown_) return false;
    Conductor::songPosition += elapsed * 1000;
    return Conductor::songPosition >= 0;
  }
  if (!landOnMusic(elapsed)) Conductor::songPosition += elapsed * 1000;
  // The step handler looks for drift only when a step is reached; after a
  // stall or a resume the music is met at once, not a step later.
  if (!paused_ && musicPlaying() && drifted()) resync();
  songPositionBar_ = Conductor::songPosition;
  if (paused_) return false;
  const int32_t ticks = gx::GxG::game ? gx::GxG::game->ticks : 0;
  songTime_ += ticks - previousFrameTime_;
  previousFrameTime_ = ticks;
  if (Conductor::lastSongPos != Conductor::songPosition) {
    songTime_ = (songTime_ + Conductor::songPosition) / 2;
    Conductor::lastSongPos = Conductor::songPosition;
  }
  return false;
}

void SongClock::start(const std::string& song, rt::Ref<rt::Function> onComplete) {
  startingSong_ = false;
  songStarted_ = true;
  previousFrameTime_ = gx::GxG::game ? gx::GxG::game->ticks : 0;
  lastReportedPlayheadPosition_ = 0;
  if (!paused_) gx::GxG::sound->playMusic(rt::Value(Paths::inst(song)), 1, false);
  rt::Ref<gx::GxSound> m = music();
  if (m) m->onComplete = std::move(onComplete);
  vocals_->play();
  // The count-in overshoots 0 by up to a frame, which the resync's tolerance
  // would never take back: the clock starts on the music.
  if (m && m->get_playing()) {
    Conductor::songPosition = m->get_time();
    // Nothing of the music is heard for the output's latency: the clock
    // waits with it rather than run ahead and be set back.
    heardFrom_ = m->get_time();
    heldMs_ = 0;
    holdUntilHeard_ = true;
  }
  songLength_ = m ? m->get_length() : 0;
}

bool SongClock::landOnMusic(double elapsed) {
  rt::Ref<gx::GxSound> m = music();
  const bool playing = !paused_ && m && m->get_playing();
  if (holdUntilHeard_ && holdAtStart(playing ? m->get_time() : heardFrom_, playing, elapsed)) return true;
  if (!landNext_) return false;
  landNext_ = false;
  if (!playing) return false;
  Conductor::songPosition = m->get_time();
  return true;
}

bool SongClock::holdAtStart(double time, bool playing, double elapsed) {
  // Music already heard at the first update (an output without latency):
  // nothing to wait for, the clock goes on by the frame time.
  if (heldMs_ == 0 && time > heardFrom_) {
    holdUntilHeard_ = false;
    return false;
  }
  heldMs_ += elapsed * 1000;
  // Its first frames are heard in the output's first mixes, not yet at the
  // steady pace: the clock follows the music's own time until that has run
  // a drift's worth (or for at most MAX_HOLD_MS), then lands on it.
  if (playing && time < heardFrom_ + RESYNC_DRIFT && heldMs_ < MAX_HOLD_MS) {
    Conductor::songPosition = std::max(Conductor::songPosition, time);
    return true;
  }
  holdUntilHeard_ = false;
  landNext_ = landNext_ || playing;
  return false;
}

void SongClock::resync() {
  rt::Ref<gx::GxSound> m = music();
  vocals_->pause();
  if (m) {
    m->play();
    // Inside an update, before the clock's advance, the position is set to
    // where the advance will take it onto the music's time now.
    Conductor::songPosition = m->get_time() - pendingMs_;
    ++resyncs_;
    // Between updates (a resume), the next update's frame time holds the
    // time the song stood still: that update lands on the music instead.
    landNext_ = !inUpdate_;
  }
  // The vocals go to the music's own time: two tracks set to the same time
  // stay in phase.
  vocals_->set_time(m ? m->get_time() : Conductor::songPosition);
  vocals_->play();
}

bool SongClock::drifted() const {
  rt::Ref<gx::GxSound> m = music();
  if (!m || !vocals_) return false;
  const double time = m->get_time();
  const double position = Conductor::songPosition + pendingMs_;
  return time > position + RESYNC_DRIFT || position - RESYNC_DRIFT > time;
}

void SongClock::onStep() {
  if (rt::Ref<gx::GxSound> m = music()) songLength_ = m->get_length();
}

double SongClock::positionAt(double instantMs) const {
  rt::Ref<gx::GxSound> m = music();
  if (std::isnan(instantMs) || !songStarted_ || paused_ || !m || !m->get_playing()) return Conductor::songPosition;
  return m->timeAt(instantMs);
}

void SongClock::stall() {
  if (rt::Ref<gx::GxSound> m = music()) {
    m->pause();
    if (vocals_) vocals_->pause();
  }
}

void SongClock::pauseTracks() {
  if (rt::Ref<gx::GxSound> m = music()) m->pause();
  if (vocals_) vocals_->pause();
}

void SongClock::silence() {
  rt::Ref<gx::GxSound> m = music();
  if (m) m->set_volume(0);
  if (vocals_) vocals_->set_volume(0);
  if (m) m->pause();
  if (vocals_) vocals_->pause();
}

void SongClock::stop() {
  if (rt::Ref<gx::GxSound> m = music()) m->stop();
  if (vocals_) vocals_->stop();
}

void SongClock::setVocalsVolume(double volume) {
  if (vocals_) vocals_->set_volume(volume);
}

}  // namespace game

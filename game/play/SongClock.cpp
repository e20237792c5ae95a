#include "game/play/SongClock.h"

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

rt::Ref<gx::GxSound> music() { return gx::GxG::sound ? gx::GxG::sound->music : nullptr; }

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

bool SongClock::advance(double elapsed) {
  if (startingSong_) {
    if (!startedCountdown_) return false;
    Conductor::songPosition += elapsed * 1000;
    return Conductor::songPosition >= 0;
  }
  Conductor::songPosition += elapsed * 1000;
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
  songLength_ = m ? m->get_length() : 0;
}

void SongClock::resync() {
  rt::Ref<gx::GxSound> m = music();
  vocals_->pause();
  if (m) {
    m->play();
    Conductor::songPosition = m->get_time();
  }
  vocals_->set_time(Conductor::songPosition);
  vocals_->play();
}

bool SongClock::drifted() const {
  rt::Ref<gx::GxSound> m = music();
  if (!m || !vocals_) return false;
  const double time = m->get_time();
  return time > Conductor::songPosition + RESYNC_DRIFT || Conductor::songPosition - RESYNC_DRIFT > time;
}

void SongClock::onStep() {
  if (rt::Ref<gx::GxSound> m = music()) songLength_ = m->get_length();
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

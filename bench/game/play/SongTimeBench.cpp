// The song's time through the real play state, for people: a generated
// 3-minute song and chart (120 bpm) played over the fake audio backend (its
// position exact) or over OpenAL Soft's output (its reported position less
// the latency), printing one line each:
//
//   clock: backend=<b> updates=<n> within_1ms_pct=<p> p99_abs_ms=<x> max_abs_ms=<y> backward_steps=<b>
//          refired_steps=<r> resyncs=<s> vocal_gap_ms=<v> stall_after_ms=<t> resume_after_ms=<u>
//   judge: presses=<n> max_error_ms=<e> misrated=<m> lost_taps=<l>
//   replay: runs=<n> caps=60,120,240 judgement_diffs=<d> score_diffs=<s> accuracy_diffs=<a>
//
// clock: the song in bot play at --rate updates a second, the play state's
// position against what is heard at every update; a stall of 0.5 s a third
// of the way in, a pause of 0.2 s (as the pause overlay does) at two thirds.
// judge: the song played at 120 updates a second with a press for every
// player note but every seventh, its event time ±30 ms off the note and
// anywhere between two updates, a third of them taps (down and up before the
// next update); a press's error is its recorded offset against the heard
// offset at its moment, misrated a rating other than that offset's (or one
// outside the window), a lost tap a tap that hit nothing. replay: the
// judged run's replay played back at caps 60, 120 and 240 with one frame in
// fifty a long one of 100-300 ms, each run against the recorded one.
//
// Options: --backend=fake|openal (fake), --rate=<updates a second> (120),
// --seconds=<the clock run's song> (180), --play-seconds=<the judged and
// replayed song> (the same). Over OpenAL every run takes its song's length
// in real time; headless, run with ALSOFT_DRIVERS=null. The run's replay
// file is removed at the end.
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/game/BenchWorld.h"
#include "engine/core/GxG.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/SavedSetting.h"
#include "game/play/Note.h"
#include "game/play/PlayState.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/app/Clock.h"
#include "platform/assets/Assets.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/PcmData.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/InputEvents.h"
#include "platform/display/KeyTranslation.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/play/GeneratedSong.h"
#include "tests/game/play/PlayAccess.h"

namespace benchgame {

// A play state that counts its step handler's runs per step.
class StepCountPlay : public game::PlayState {
  GX_CLASS(StepCountPlay, game::PlayState)
 public:
  std::map<int32_t, int32_t> runs;
  void construct() { game::PlayState::construct(); }
  void stepHit() override {
    ++runs[curStep];
    game::PlayState::stepHit();
  }
};

}  // namespace benchgame

GX_DEFINE_CLASS(benchgame::StepCountPlay, "bench.StepCountPlay") { c.constructor<>(); }

namespace {

using game::Conductor;
using gametest::ClockIn;
using gametest::PlayIn;
using gametest::LanesIn;
using gametest::ScoreIn;
using platform::SoundMixer;

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(std::ceil(p * double(values.size()))) - 1)];
}

// The game loop's time and the audio's, moved together: the fake backend
// and the loop's manual clock by the step, or, over OpenAL, the loop's clock
// kept on the real time the output plays by.
class Loop {
 public:
  Loop(platform::FakeAudioBackend* fake)
      : fake_(fake),
        clock_(*benchgame::world().application->manualClock()),
        stage_(platform::Lib::get_stage()),
        base_(clock_.nowMs()),
        origin_(std::chrono::steady_clock::now()) {}

  // Time passes without an update (a stall, a pause).
  void pass(double ms) {
    if (fake_) {
      fake_->advance(ms);
      clock_.advance(ms);
      return;
    }
    target_ += ms;
    std::this_thread::sleep_until(origin_ + std::chrono::microseconds(int64_t(target_ * 1000)));
    clock_.set(base_ + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count());
  }
  // The mixer's poll once the time has passed; update() then runs the frame.
  void poll() { SoundMixer::poll(); }
  void update() { stage_->onEnterFrame(); }
  void tick(double ms) {
    pass(ms);
    poll();
    update();
  }
  double nowMs() { return clock_.nowMs(); }
  const rt::Ref<platform::Stage>& stage() const { return stage_; }

  // What is heard of a sound now: the fake's true position, or OpenAL's
  // reported one less the latency. NaN while it is not playing (or has
  // played to its end).
  double heard(const rt::Ref<gx::GxSound>& sound) const {
    const rt::Ref<platform::SoundChannel>& channel = sound ? gxtest::SoundAccess::_channel(*sound) : nullptr;
    platform::AudioBackend& b = SoundMixer::backend();
    if (!channel || !channel->voice() || b.finished(channel->voice())) return std::numeric_limits<double>::quiet_NaN();
    if (fake_) return fake_->trueHeardMs(channel->voice());
    return b.offset(channel->voice()).sourceMs - b.latencyMs();
  }

 private:
  platform::FakeAudioBackend* fake_;
  platform::ManualClock& clock_;
  rt::Ref<platform::Stage> stage_;
  double base_, target_ = 0;
  std::chrono::steady_clock::time_point origin_;
};

rt::Ref<gx::GxSound> music() { return gx::GxG::sound ? gx::GxG::sound->music : nullptr; }
bool running(game::PlayState& play) { return ClockIn::songStarted(play) && music() && music()->get_playing(); }

template <class State = game::PlayState>
rt::Ref<State> start(Loop& loop) {
  game::Paths::setCurrentLevel("week1");
  rt::Ref<State> play = rt::New<State>();
  gx::GxG::switchState(play);
  loop.tick(1000.0 / 120);
  return play;
}

void leave(Loop& loop) {
  gx::GxG::switchState(rt::New<gx::GxState>());
  loop.tick(1000.0 / 120);
}

void clockRun(const std::string& backend, Loop& loop, double seconds, double rate) {
  game::writeSetting("botplay", rt::Value(true));
  gametest::useGeneratedSong(seconds, 2000);
  const double frameMs = 1000 / rate;
  rt::Ref<benchgame::StepCountPlay> play = start<benchgame::StepCountPlay>(loop);
  std::vector<double> errors;
  double vocalGap = 0, last = -1e9, stallAfter = -1, resumeAfter = -1;
  int64_t backward = 0;
  bool stalled = false, resumed = false;
  rt::Ref<gx::GxSound> song;
  for (int64_t k = 0; k < int64_t((seconds + 20) * rate) && !play->left(); ++k) {
    if (running(*play) && !stalled && Conductor::songPosition > seconds * 1000 / 3) {
      loop.pass(500);  // the game stalls; the audio goes on
      stalled = true;
    } else if (running(*play) && !resumed && Conductor::songPosition > seconds * 2000 / 3) {
      ClockIn::paused(*play) = true;
      PlayIn::clock(*play).stall();
      loop.tick(frameMs);
      loop.pass(200);
      play->closeSubState();
      resumed = true;
      resumeAfter = -2;  // measured at the next update
    }
    loop.tick(frameMs);
    if (!running(*play)) continue;
    // The song's own instrumental (at its end the menu music may follow).
    if (!song) song = music();
    if (music() != song) break;
    const double heard = loop.heard(song);
    if (std::isnan(heard) || heard < 0) continue;
    if (heard == 0 && last > 0) break;  // played to its end, the play state not told yet
    const double error = std::abs(Conductor::songPosition - heard);
    errors.push_back(error);
    if (stalled && stallAfter < 0) stallAfter = error;
    if (resumeAfter == -2) resumeAfter = error;
    const double vocals = loop.heard(ClockIn::vocals(*play));
    if (!std::isnan(vocals)) vocalGap = std::max(vocalGap, std::abs(vocals - heard));
    if (Conductor::songPosition < last) ++backward;
    last = Conductor::songPosition;
  }
  int64_t refired = 0;
  for (const auto& [step, runs] : play->runs) refired += runs > 1 ? runs - 1 : 0;
  // Within a ms: the clock moves by the game's whole-ms ticks, so a
  // difference of one ms comes out of the sums a hair above or below it.
  const double close = double(std::count_if(errors.begin(), errors.end(), [](double e) { return e <= 1 + 1e-6; }));
  std::printf(
      "clock: backend=%s updates=%zu within_1ms_pct=%.1f p99_abs_ms=%.2f max_abs_ms=%.2f backward_steps=%lld "
      "refired_steps=%lld resyncs=%lld vocal_gap_ms=%.2f stall_after_ms=%.2f resume_after_ms=%.2f\n",
      backend.c_str(), errors.size(), errors.empty() ? 0 : 100 * close / double(errors.size()),
      percentile(errors, 0.99), errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end()),
      static_cast<long long>(backward), static_cast<long long>(refired),
      static_cast<long long>(play->clock().resyncs()), vocalGap, stallAfter, resumeAfter);
  std::fflush(stdout);
  leave(loop);
  game::writeSetting("botplay", rt::Value(false));
}

// A lane's key event at a moment of the loop's clock.
rt::Ref<platform::KeyboardEvent> timedKey(bool down, int32_t lane, double atMs) {
  static const int32_t SCANCODES[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT};
  static const int32_t KEYSYMS[] = {SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RIGHT};
  const platform::KitKey k = platform::translateKey(SCANCODES[lane], KEYSYMS[lane], 0);
  rt::Ref<platform::KeyboardEvent> e = rt::New<platform::KeyboardEvent>(
      down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, k.charCode, k.keyCode);
  e->setTimeMs(atMs);
  return e;
}

// What each of the player's notes and pieces came to: its rating, or "miss".
using Judged = std::map<std::pair<double, int32_t>, std::string>;
Judged judgedNotes(const std::vector<rt::Ref<game::Note>>& notes) {
  Judged out;
  for (const rt::Ref<game::Note>& n : notes)
    if (n->mustPress()) out[{n->strumTime(), n->noteData()}] = n->wasGoodHit() ? n->rating() : "miss";
  return out;
}

struct Recorded {
  Judged judged;
  int32_t score = 0;
  double accuracy = 0;
  int32_t misses = 0;
  std::string replayPath;
};

Recorded judgeRun(Loop& loop, double seconds) {
  gametest::useGeneratedSong(seconds, 250);
  std::mt19937 random(6401);
  std::uniform_real_distribution<double> jitter(-30, 30);
  rt::Ref<game::PlayState> play = start(loop);
  const std::vector<rt::Ref<game::Note>> notes = LanesIn::unspawnNotes(*play);
  const double frameMs = 1000.0 / 120;
  struct Press {
    double down, up;  // song times
    int32_t lane;
    double strumTime;
    bool tap;
    double heardOffset = std::numeric_limits<double>::quiet_NaN();  // at the press's moment
  };
  std::vector<Press> presses;
  for (size_t i = 0; i < notes.size(); ++i) {
    const game::Note& n = *notes[i];
    if (!n.mustPress() || n.isSustainNote() || i % 7 == 3) continue;
    const bool tap = n.sustainLength() == 0 && presses.size() % 3 == 0;
    const double down = n.strumTime() + jitter(random);
    presses.push_back({down, tap ? down + 1 : n.strumTime() + std::max(60.0, n.sustainLength() + 80), n.noteData(),
                       n.strumTime(), tap});
  }
  // Presses go down in order; ups follow each one's own time.
  size_t nextDown = 0;
  std::set<size_t> held;
  for (int32_t k = 0; k < int32_t((seconds + 20) * 120) && !play->left(); ++k) {
    loop.pass(frameMs);
    loop.poll();
    if (running(*play)) {
      // The song time of this update's moment, and what is heard then.
      const double songNow = music()->get_time(), heardNow = loop.heard(music()), at = loop.nowMs();
      for (; nextDown < presses.size() && presses[nextDown].down <= songNow; ++nextDown) {
        Press& p = presses[nextDown];
        const double age = songNow - p.down;
        p.heardOffset = heardNow - age - p.strumTime;
        loop.stage()->dispatchEvent(timedKey(true, p.lane, at - age));
        held.insert(nextDown);
      }
      for (auto it = held.begin(); it != held.end();) {
        const Press& p = presses[*it];
        if (p.up > songNow) {
          ++it;
          continue;
        }
        loop.stage()->dispatchEvent(timedKey(false, p.lane, at - (songNow - p.up)));
        it = held.erase(it);
      }
    }
    loop.update();
  }
  // The recorded offsets and ratings of the heads, by note time.
  const rt::Array& saved = *ScoreIn::saveNotes(*play);
  std::map<double, std::pair<double, std::string>> rated;
  for (int32_t i = 0; i < saved.length(); ++i) {
    const rt::Array& e = *saved.get(i).as<rt::Array>();
    const std::string& judge = ScoreIn::saveJudge(*play)[size_t(i)];
    if (e.get(1).asNumber() >= 0 && judge != "miss") rated[e.get(0).asNumber()] = {e.get(3).asNumber(), judge};
  }
  double maxError = 0;
  int64_t misrated = 0, lostTaps = 0, pressed = 0;
  const double window = 166;
  for (const Press& p : presses) {
    if (std::isnan(p.heardOffset)) continue;
    ++pressed;
    const auto it = rated.find(p.strumTime);
    const bool inside = p.heardOffset >= -window && p.heardOffset <= window;
    if (it == rated.end()) {
      if (inside && p.tap) ++lostTaps;
      else if (inside) ++misrated;
      continue;
    }
    maxError = std::max(maxError, std::abs(it->second.first - p.heardOffset));
    if (!inside || it->second.second != game::Ratings::checkRating(p.heardOffset, 1)) ++misrated;
  }
  std::printf("judge: presses=%lld max_error_ms=%.2f misrated=%lld lost_taps=%lld\n", static_cast<long long>(pressed),
              maxError, static_cast<long long>(misrated), static_cast<long long>(lostTaps));
  std::fflush(stdout);
  Recorded r;
  r.judged = judgedNotes(notes);
  r.score = ScoreIn::songScore(*play);
  r.accuracy = ScoreIn::accuracy(*play);
  r.misses = game::songTallies().misses;
  r.replayPath = game::songSetup().rep ? game::songSetup().rep->path() : "";
  leave(loop);
  return r;
}

void replayRuns(Loop& loop, const Recorded& recorded, double seconds) {
  std::mt19937 slow(1264);
  std::uniform_real_distribution<double> chance(0, 1), longFrame(100, 300);
  int64_t judgementDiffs = 0, scoreDiffs = 0, accuracyDiffs = 0, runs = 0;
  for (double rate : {60.0, 120.0, 240.0}) {
    game::songSetup().rep = game::Replay::LoadReplay(recorded.replayPath);
    game::songSetup().loadRep = true;
    rt::Ref<game::PlayState> again = start(loop);
    const std::vector<rt::Ref<game::Note>> notes = LanesIn::unspawnNotes(*again);
    for (int32_t k = 0; k < int32_t(rate * (seconds + 20)) && !again->left(); ++k)
      loop.tick(chance(slow) < 0.02 ? longFrame(slow) : 1000 / rate);
    ++runs;
    const Judged judged = judgedNotes(notes);
    for (const auto& [note, rating] : recorded.judged) {
      const auto it = judged.find(note);
      judgementDiffs += it == judged.end() || it->second != rating;
    }
    scoreDiffs += ScoreIn::songScore(*again) != recorded.score;
    accuracyDiffs += ScoreIn::accuracy(*again) != recorded.accuracy;
    game::songSetup().loadRep = false;
    leave(loop);
  }
  std::printf("replay: runs=%lld caps=60,120,240 judgement_diffs=%lld score_diffs=%lld accuracy_diffs=%lld\n",
              static_cast<long long>(runs), static_cast<long long>(judgementDiffs),
              static_cast<long long>(scoreDiffs), static_cast<long long>(accuracyDiffs));
  std::fflush(stdout);
}

std::set<std::filesystem::path> replayFiles() {
  std::set<std::filesystem::path> files;
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator(game::Replay::FOLDER, error)) files.insert(e.path());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::string backend = "fake";
  double rate = 120, seconds = 180, playSeconds = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--backend=", 0) == 0) backend = arg.substr(10);
    else if (arg.rfind("--rate=", 0) == 0) rate = std::atof(arg.c_str() + 7);
    else if (arg.rfind("--seconds=", 0) == 0) seconds = std::atof(arg.c_str() + 10);
    else if (arg.rfind("--play-seconds=", 0) == 0) playSeconds = std::atof(arg.c_str() + 15);
    else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (backend != "fake" && backend != "openal") {
    std::fprintf(stderr, "unknown backend %s\n", backend.c_str());
    return 2;
  }
  if (playSeconds < 0) playSeconds = seconds;
  // The save slot in a folder of the run's own.
  const std::filesystem::path storage =
      std::filesystem::temp_directory_path() / ("gx-song-time-" + std::to_string(::getpid()));
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  benchgame::World& w = benchgame::world(true);

  platform::FakeAudioBackend* fake = nullptr;
  if (backend == "openal") {
    auto openal = std::make_unique<platform::OpenAlBackend>();
    if (!openal->valid()) {
      std::printf("clock: backend=openal no output device\n");
      return 1;
    }
    SoundMixer::setBackend(std::move(openal));
  } else {
    auto f = std::make_unique<platform::FakeAudioBackend>();
    fake = f.get();
    SoundMixer::setBackend(std::move(f));
  }
  SoundMixer::attach(*w.application);
  std::filesystem::create_directories(game::Replay::FOLDER);
  const std::set<std::filesystem::path> before = replayFiles();
  game::writeSetting("accuracyMod", rt::Value(0));
  game::writeSetting("botplay", rt::Value(false));
  game::writeSetting("ghost", rt::Value(true));
  game::writeSetting("scoreScreen", rt::Value(false));
  game::writeSetting("frames", rt::Value(10));
  Conductor::recalculateTimings();
  game::songSetup().isStoryMode = false;
  game::songSetup().storyDifficulty = 1;

  Loop loop(fake);
  clockRun(backend, loop, seconds, rate);
  const Recorded recorded = judgeRun(loop, playSeconds);
  replayRuns(loop, recorded, playSeconds);

  for (const std::filesystem::path& file : replayFiles())
    if (!before.count(file)) std::filesystem::remove(file);
  std::filesystem::remove_all(storage);
  SoundMixer::reset();
  return 0;
}

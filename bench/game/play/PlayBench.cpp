// The play state's hot spots: one update of 1 000 live player notes (ns per
// note; the aim is no heap allocation per update), one note pass over 500
// live notes of which 100 are clipped held pieces, in upscroll and
// downscroll (ns per note; the aim is no heap allocation per pass), the
// creation of a play state for a 2 000-note chart on the default stage (ms;
// every round reads and decodes the stage's and singers' images on the
// workers, as a song's start does: a warm-up creation leaves out only the
// run's one-time set-up),
// song generation for a 5 000-note chart with sustains (ms, and
// heap bytes per Note made), and one frame of three singers' update and
// sing (ns per frame; the aim is no heap allocation), and mid-song frames
// of a created song in bot play (ns per update and per draw, the longest
// frame's update and draw in CPU ns, allocations), the dense one also over
// a chart of 100,000 notes (the aim: no frame over 1.5 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "bench/game/BenchWorld.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/graphics/ImagesAhead.h"
#include "engine/render/CameraFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/play/Boyfriend.h"
#include "game/play/Character.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayState.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "platform/assets/Assets.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"
#include "tests/game/play/PlayAccess.h"

namespace {

using benchgame::world;
using benchgame::World;
using gametest::LanesIn;

rt::Ref<rt::Record> chartWithNotes(int32_t count, int32_t sustain = 0) {
  std::ostringstream s;
  s << R"({"song": "Bench", "bpm": 150, "speed": 2, "needsVoices": false, "player1": "bf", "player2": "dad",)"
    << R"( "stage": "stage", "notes": [{"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [)";
  for (int32_t i = 0; i < count; ++i) s << (i ? "," : "") << "[" << i * 50 << "," << i % 8 << "," << (i % 2 ? sustain : 0) << "]";
  s << "]}]}";
  rt::Value v = platform::JsonReader::parse(s.str());
  return rt::Ref<rt::Record>(v.as<rt::Record>());
}

void BM_NoteUpdate1000PlayerNotes(benchmark::State& state) {
  world();
  game::songSetup().setSong(chartWithNotes(0));
  std::vector<rt::Ref<game::Note>> notes;
  for (int32_t i = 0; i < 1000; ++i) {
    rt::Ref<game::Note> n = rt::New<game::Note>(i * 10.0, i % 4);
    n->setMustPress(true);
    notes.push_back(n);
  }
  game::Conductor::songPosition = 5000;
  for (auto& n : notes) n->update(1.0 / 120);  // warm-up
  const uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) {
    for (auto& n : notes) n->update(1.0 / 120);
    game::Conductor::songPosition += 1;
  }
  state.counters["allocs/update"] = double(gxtest::allocationCount() - allocs) / double(state.iterations());
  state.counters["ns/note"] = benchmark::Counter(double(state.iterations()) * 1000,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NoteUpdate1000PlayerNotes);

// 400 player head notes still to come and 100 opponent held pieces past
// the strum line (so clipped on every pass); nothing is hit or missed.
void BM_NotePass500Notes(benchmark::State& state) {
  world();
  game::songSetup().setSong(chartWithNotes(0));
  game::PlayStateChangeables::useDownscroll = state.range(0) != 0;
  game::PlayStateChangeables::scrollSpeed = 1;
  using Group = game::PlayState::SpriteGroup;
  game::NoteLanes::strumLineNotes = rt::New<Group>();
  game::NoteLanes::playerStrums = rt::New<Group>();
  game::NoteLanes::cpuStrums = rt::New<Group>();
  for (int32_t i = 0; i < 8; ++i) {
    rt::Ref<gx::GxSprite> strum = rt::New<gx::GxSprite>(100 + 112 * i, 50);
    strum->makeGraphic(112, 112);
    game::NoteLanes::strumLineNotes->add(strum);
    (i < 4 ? game::NoteLanes::cpuStrums : game::NoteLanes::playerStrums)->add(strum);
  }
  rt::Ref<game::PlayState> play = rt::New<game::PlayState>();
  LanesIn::notes(*play) = rt::New<gx::GxTypedGroup<game::Note>>();
  LanesIn::strumLine(*play) = rt::New<gx::GxSprite>(0, 50);
  game::Conductor::songPosition = 5000;
  for (int32_t i = 0; i < 400; ++i) {
    rt::Ref<game::Note> n = rt::New<game::Note>(6000 + i * 10.0, i % 4);
    n->setMustPress(true);
    LanesIn::notes(*play)->add(n);
  }
  for (int32_t i = 0; i < 100; ++i) {
    rt::Ref<game::Note> head = rt::New<game::Note>(1000 + i * 10.0, i % 4);
    LanesIn::notes(*play)->add(rt::New<game::Note>(1000 + i * 10.0, i % 4, head, true));
  }
  play->notePass();  // warm-up: each piece gets its clip rectangle
  const uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) play->notePass();
  state.counters["allocs/pass"] = double(gxtest::allocationCount() - allocs) / double(state.iterations());
  state.counters["ns/note"] = benchmark::Counter(double(state.iterations()) * 500,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  int32_t clipped = 0;
  play->lanes().notes()->walkMembers([&](game::Note& n) { clipped += n.clipRect ? 1 : 0; });
  state.counters["clipped"] = clipped;
  game::NoteLanes::strumLineNotes = nullptr;
  game::NoteLanes::playerStrums = nullptr;
  game::NoteLanes::cpuStrums = nullptr;
}
BENCHMARK(BM_NotePass500Notes)->Arg(0)->Arg(1);

void BM_Create2000NoteChartDefaultStage(benchmark::State& state) {
  world();
  rt::Ref<rt::Record> chart = chartWithNotes(2000);
  auto createOne = [&] {
    game::songSetup().setSong(chart);
    rt::Ref<game::PlayState> play = rt::New<game::PlayState>();
    // As a switch to it does: its images decoded on the workers meanwhile.
    std::vector<std::string> ids;
    play->imagesAhead(ids);
    gx::ImagesAhead::start(ids);
    play->create();
    gx::ImagesAhead::clear();
    return play;
  };
  // The warm-up leaves out the run's one-time costs only (fonts, shader and
  // class set-up): every creation timed below reads and decodes its images
  // again, as every song's start does, since the graphics go with the state.
  createOne()->destroy();
  for (auto _ : state) {
    rt::Ref<game::PlayState> play = createOne();
    state.PauseTiming();
    play->destroy();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Create2000NoteChartDefaultStage)->Unit(benchmark::kMillisecond);

// Every other note holds for 250 ms (two pieces at 150 bpm): 7 500 Notes.
void BM_GenerateSong5000NotesWithSustains(benchmark::State& state) {
  world();
  game::songSetup().setSong(chartWithNotes(5000, 250));
  size_t made = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    rt::Ref<game::PlayState> play = rt::New<game::PlayState>();
    const uint64_t before = gxtest::allocatedBytes();
    play->generateSong("Bench");
    bytes += gxtest::allocatedBytes() - before;
    made += LanesIn::unspawnNotes(*play).size();
    state.PauseTiming();
    play->destroy();
    play = nullptr;
    state.ResumeTiming();
  }
  state.counters["notes"] = double(made) / double(state.iterations());
  state.counters["bytes/Note"] = double(bytes) / double(made);
}
BENCHMARK(BM_GenerateSong5000NotesWithSustains)->Unit(benchmark::kMillisecond);

// The opponent, the girlfriend and the player sing a pose each and update:
// one frame of the three.
void BM_CharacterUpdateAndSingThreeSingers(benchmark::State& state) {
  world();
  game::Conductor::changeBPM(150);
  rt::Ref<game::Character> dad = rt::New<game::Character>(100, 100, "dad");
  rt::Ref<game::Character> gf = rt::New<game::Character>(400, 130, "gf");
  rt::Ref<game::Boyfriend> bf = rt::New<game::Boyfriend>(770, 450, "bf");
  const std::string poses[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
  int32_t frame = 0;
  auto oneFrame = [&] {
    const std::string& pose = poses[size_t(frame / 8 % 4)];
    if (frame % 8 == 0) {
      dad->playAnim(pose, true);
      gf->playAnim(pose);
      bf->playAnim(pose, true);
    }
    dad->update(1.0 / 120);
    gf->update(1.0 / 120);
    bf->update(1.0 / 120);
    ++frame;
  };
  for (int32_t i = 0; i < 240; ++i) oneFrame();  // warm-up
  const uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) oneFrame();
  state.counters["allocs/frame"] = double(gxtest::allocationCount() - allocs) / double(state.iterations());
  state.counters["ns/frame"] = benchmark::Counter(double(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CharacterUpdateAndSingThreeSingers);

// Mid-song frames on the default stage in bot play: a chart at 120 bpm of
// notes every spacing ms, alternating between the player (lanes 0-3) and
// the opponent (4-7), every fourth (dense: eighth) with a 375 ms hold
// (three pieces). The
// song is created and played through its countdown into its second second;
// then each round is one update step (the game's, so the tweens, timers and
// cameras count) and one draw up to the cameras' batches, after 1 or 20 s
// of play. Reported: ns per
// update and per draw, heap allocations per frame, live and waiting notes,
// hits per frame.
// The CPU time of this thread (a frame's longest is read in it: a busy
// machine stops the thread between two clock reads).
double threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

rt::Ref<rt::Record> songChart(int32_t count, double spacing, int32_t holdEvery) {
  std::ostringstream s;
  s << R"({"song": "Blammed", "bpm": 120, "speed": 2.2, "needsVoices": false, "player1": "bf",)"
    << R"( "player2": "dad", "stage": "stage", "validScore": false, "notes": [)";
  const int32_t perSection = std::max(1, int32_t(2000 / spacing));  // 2 s a section at 120 bpm
  for (int32_t i = 0; i < count; ++i) {
    if (i % perSection == 0) s << (i ? "]}," : "") << R"({"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [)";
    else s << ",";
    s << "[" << 2000 + i * spacing << "," << (i % 2 ? 4 + i % 4 : i % 4) << "," << (i % holdEvery == 0 ? 375 : 0) << "]";
  }
  s << "]}]}";
  rt::Value v = platform::JsonReader::parse(s.str());
  return rt::Ref<rt::Record>(v.as<rt::Record>());
}

void BM_PlayFrameMidSong(benchmark::State& state) {
  World& w = world();
  // The song's own tracks on the fake audio backend, moved on with the
  // game's steps: the steps keep the clock on the music.
  auto fake = std::make_unique<platform::FakeAudioBackend>();
  platform::FakeAudioBackend* audio = fake.get();
  platform::SoundMixer::setBackend(std::move(fake));
  auto moveAudio = [audio] {
    audio->advance(gx::GxG::elapsed * 1000);
    platform::SoundMixer::poll();
  };
  // 0: a normal chart, 1: a dense one, 2: the dense one as long as a chart
  // may be, 36,000 notes (49,500 notes and pieces waiting at the start).
  const int64_t kind = state.range(0);
  const bool dense = kind != 0;
  game::writeSetting("botplay", rt::Value(true));
  game::writeSetting("frames", rt::Value(10));  // the default hit window
  game::writeSetting("accuracyMod", rt::Value(0));
  game::Conductor::recalculateTimings();
  game::songSetup().isStoryMode = false;
  // The dense chart stays below one note or piece per frame: the spawning
  // keeps up (a denser one spawns notes after their time, and they miss).
  game::songSetup().setSong(kind == 2 ? songChart(36000, 14, 8) : dense ? songChart(5000, 14, 8) : songChart(3000, 87.5, 4));
  rt::Ref<game::PlayState> play = rt::New<game::PlayState>();
  gx::GxG::switchState(play);
  w.application->runFrames(1);  // created; the bench's save slot may be unbound
  game::PlayStateChangeables::botPlay = true;
  game::PlayStateChangeables::safeFrames = 10;
  game::PlayStateChangeables::scrollSpeed = 1;  // the chart's own speed
  game::Conductor::applySafeFrames(10);
  for (int32_t i = 0; i < 3000 && !(play->clock().songStarted() && game::Conductor::songPosition > 2000); ++i) {
    w.application->runFrames(1);
    moveAudio();
  }
  // The first seconds of play (the pop-ups' pool grows to what the chart needs).
  for (int32_t i = 0; i < 120 * int32_t(state.range(1)); ++i) {
    w.application->runFrames(1);
    moveAudio();
  }
  using Clock = std::chrono::steady_clock;
  double updateNs = 0, drawNs = 0, longestNs = 0;
  const int32_t hitsBefore = play->score().saveNotes()->length();
  double live = 0;
  const double from = game::Conductor::songPosition;
  const uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) {
    const double cpu0 = threadCpuNs();
    const auto t0 = Clock::now();
    w.game->step();
    const auto t1 = Clock::now();
    gx::GxG::cameras->lock();
    gx::GxG::plugins->draw();
    play->draw();
    if (gx::GxG::renderTile) gx::GxG::cameras->render();
    gx::GxG::cameras->unlock();
    const auto t2 = Clock::now();
    state.PauseTiming();
    moveAudio();
    state.ResumeTiming();
    updateNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    drawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    longestNs = std::max(longestNs, threadCpuNs() - cpu0);
    live += play->lanes().notes()->length;
  }
  const double n = double(state.iterations());
  state.counters["allocs/frame"] = double(gxtest::allocationCount() - allocs) / n;
  state.counters["update_ns"] = updateNs / n;
  state.counters["draw_ns"] = drawNs / n;
  state.counters["longest_frame_ns"] = longestNs;
  state.counters["live"] = live / n;
  state.counters["waiting"] = double(LanesIn::unspawnNotes(*play).size());
  state.counters["hits/frame"] = double(play->score().saveNotes()->length() - hitsBefore) / n;
  state.counters["songMs/frame"] = (game::Conductor::songPosition - from) / n;
  state.counters["misses"] = game::songTallies().misses;
  state.counters["combo"] = play->score().combo();
  gx::GxG::switchState(rt::New<gx::GxState>());
  w.application->runFrames(1);
  game::writeSetting("botplay", rt::Value(false));
  platform::SoundMixer::reset();
}
BENCHMARK(BM_PlayFrameMidSong)->Args({0, 1})->Args({0, 20})->Iterations(2400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameMidSong)->Args({1, 1})->Args({1, 20})->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameMidSong)->Args({2, 20})->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace


// The kit and the game stay up to the end: the process leaves without
// tearing them down after the other statics are gone.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}

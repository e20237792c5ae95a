// The audio layer's per-frame cost and the sound object's allocations.
#include <benchmark/benchmark.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxObject.h"
#include "engine/render/Boot.h"
#include "engine/sound/Boot.h"
#include "engine/system/Boot.h"
#include "engine/sound/GxSound.h"
#include "engine/util/Boot.h"
#include "platform/assets/Boot.h"
#include "platform/assets/EmbeddedResources.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "testing/AllocCounter.h"

namespace {

// A constant signal of 52 920 000 samples, about 101 MiB at two bytes each. At 1/120 s per
// iteration its ten minutes cover 72 000 iterations.
platform::PcmPtr tone() {
  auto pcm = std::make_shared<platform::PcmData>();
  pcm->channels = 2;
  pcm->rate = 44100;
  pcm->samples.assign(size_t(44100) * 2 * 600, 1000);  // ten minutes
  return pcm;
}

// Has no run-once flag: the whole list runs at every call, so each boot function here has to bear
// being repeated.
void boot() {
  platform::bootBitmap();
  platform::bootDisplay();
  platform::bootAssets();
  platform::bootAudio();
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::bootSound();
  gx::bootSystem();
}

// 32 playing channels: each frame reads every position and both peaks, then
// polls for completions.
void BM_PollThirtyTwoChannels(benchmark::State& state) {
  boot();
  auto fake = std::make_unique<platform::FakeAudioBackend>();
  // The mixer takes ownership on the next line; this plain pointer is what the loop uses to move
  // time on. It must not be used once the mixer's backend is reset or replaced.
  platform::FakeAudioBackend* backend = fake.get();
  platform::SoundMixer::setBackend(std::move(fake));
  auto sound = rt::New<platform::Sound>();
  sound->setPcm(tone());
  std::vector<rt::Ref<platform::SoundChannel>> channels;
  for (int i = 0; i < 32; ++i) channels.push_back(sound->play());
  double sum = 0;
  for (auto _ : state) {
    // One frame at 120 a second, 8.33 ms. The fake's clock moves only by this call, so playback
    // does not depend on how fast the loop runs.
    backend->advance(1000.0 / 120);
    for (auto& c : channels) sum += c->get_position() + c->get_leftPeak() + c->get_rightPeak();
    platform::SoundMixer::poll();
  }
  // Uses the sum, so that the compiler can't drop the getter calls as dead work.
  benchmark::DoNotOptimize(sum);
  platform::SoundMixer::reset();
}
BENCHMARK(BM_PollThirtyTwoChannels)->Unit(benchmark::kMicrosecond);

void BM_ProximityUpdate(benchmark::State& state) {
  boot();
  platform::SoundMixer::setBackend(std::make_unique<platform::FakeAudioBackend>());
  auto sound = rt::New<platform::Sound>();
  sound->setPcm(tone());
  auto s = rt::New<gx::GxSound>();
  s->loadEmbedded(rt::Value(sound));
  // The object stands 50 from (0, 0), half of the 100 passed last, and nothing in the loop moves
  // it, so every update works on the same distance.
  s->proximity(0, 0, rt::New<gx::GxObject>(30.0, 40.0), 100);
  s->play();
  s->update(0);  // warms the point pool
  uint64_t allocations = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    s->update(1.0 / 120);
    allocations += scope.count();
  }
  state.counters["allocs/update"] = double(allocations) / double(state.iterations());
  // The sound goes first, while the mixer still has the backend it was played on.
  s->destroy();
  platform::SoundMixer::reset();
}
BENCHMARK(BM_ProximityUpdate);

// Decoding about three minutes of stereo Ogg Vorbis: the jingle chained
// after itself into one stream file.
void BM_DecodeThreeMinutes(benchmark::State& state) {
  const platform::EmbeddedResource* r = platform::findEmbeddedResource("gx/sounds/gx.ogg");
  // Whole copies are appended until the size reaches 129 times the resource, so exactly 129 of
  // them, built once outside the timed loop.
  std::vector<uint8_t> bytes;
  while (bytes.size() < r->size * 129) bytes.insert(bytes.end(), r->data, r->data + r->size);
  double seconds = 0, megabytes = 0;
  for (auto _ : state) {
    platform::PcmPtr pcm = platform::decodeVorbis(bytes);
    // A failed decode gives null and shows as 0 seconds and 0 MiB. Both figures are those of the
    // last iteration.
    seconds = pcm ? double(pcm->frames()) / pcm->rate : 0;
    // Takes capacity, not size, so room the vector reserved but did not fill counts as memory too.
    megabytes = pcm ? double(pcm->samples.capacity() * sizeof(int16_t)) / (1 << 20) : 0;
  }
  state.counters["audio_s"] = seconds;
  state.counters["pcm_MiB"] = megabytes;
}
BENCHMARK(BM_DecodeThreeMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

#pragma once
// A song made on the spot, for the runs that play one through the game loop
// (the song-time tests, the no-device program run, bench_song_time): a quiet
// tone as its tracks and a steady chart over it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "platform/audio/PcmData.h"
#include "platform/audio/Sound.h"
#include "platform/json/JsonReader.h"
#include "runtime/Record.h"

namespace gametest {

// A quiet stereo tone of the given length, at 44.1 kHz.
inline rt::Ref<platform::Sound> generatedTrack(double seconds) {
  auto pcm = std::make_shared<platform::PcmData>();
  pcm->channels = 2;
  pcm->rate = 44100;
  const size_t frames = size_t(seconds * pcm->rate);
  pcm->samples.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) pcm->samples[2 * i] = pcm->samples[2 * i + 1] = int16_t(1000 * std::sin(i * 0.05));
  rt::Ref<platform::Sound> sound = rt::New<platform::Sound>();
  sound->setPcm(pcm);
  return sound;
}

// "Lanternfall" at 120 bpm, sections of 16 steps; a player note every
// `every` ms from 2 s to a second before the end, lanes in turn, every fifth
// held for 300 ms.
inline rt::Ref<rt::Record> generatedChart(double seconds, double every) {
  std::ostringstream s;
  s << R"({"song": "Lanternfall", "bpm": 120, "speed": 1, "needsVoices": true, "player1": "bf", "player2": "dad",)"
    << R"( "stage": "stage", "validScore": true, "notes": [)";
  const int32_t sections = int32_t(std::ceil(seconds / 2));
  int32_t k = 0;
  for (int32_t section = 0; section < sections; ++section) {
    s << (section ? "," : "") << R"({"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [)";
    bool first = true;
    for (double t = std::max(2000.0, std::ceil(section * 2000 / every) * every); t < (section + 1) * 2000.0;
         t += every) {
      if (t > seconds * 1000 - 1000) break;
      s << (first ? "" : ",") << "[" << t << "," << k % 4 << "," << (k % 5 == 4 ? 300 : 0) << "]";
      first = false;
      ++k;
    }
    s << "]}";
  }
  s << "]}";
  return rt::Ref<rt::Record>(platform::JsonReader::parse(s.str()).as<rt::Record>());
}

// The generated song as the next one to play: its tracks in the sound cache
// under Lanternfall's names, its chart in the song's set-up.
inline void useGeneratedSong(double seconds, double every) {
  platform::Assets::pinSound("songs:assets/songs/lanternfall/Inst.ogg", generatedTrack(seconds));
  platform::Assets::pinSound("songs:assets/songs/lanternfall/Voices.ogg", generatedTrack(seconds));
  game::songSetup().setSong(generatedChart(seconds, every));
}

}  // namespace gametest

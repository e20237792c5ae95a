// Tracks kept by their file: nothing of the file is held between plays, each
// voice streams the file's bytes as they are when it starts, and a file
// changed, removed or damaged since gives one clear line and no voice (the
// program goes on: the next play of a good file plays).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SongBytes.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/display/Boot.h"
#include "runtime/Diagnostics.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
}

class TrackFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    bootDisplay();
    bootAudio();
    song = gxtest::songBytes();
    beep = fileBytes("assets/engine/gx/sounds/beep.ogg");
    ASSERT_FALSE(song.empty());
    ASSERT_FALSE(beep.empty());
    dir = fs::temp_directory_path() / ("gx-trackfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    path = dir / "Inst.ogg";
    writeFile(path, song);
    rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override {
    rt::setTraceSink(nullptr);
    SoundMixer::reset();
    fs::remove_all(dir);
  }
  FakeAudioBackend& fakeBackend() {
    auto fake = std::make_unique<FakeAudioBackend>();
    FakeAudioBackend& backend = *fake;
    SoundMixer::setBackend(std::move(fake));
    return backend;
  }
  rt::Ref<Sound> kept() {
    std::string why;
    PcmPtr pcm = readVorbisTrackFile(path.string(), &why);
    EXPECT_TRUE(pcm) << why;
    auto sound = rt::New<Sound>();
    sound->setPcm(pcm);
    return sound;
  }
  int notPlayedLines() const {
    int n = 0;
    for (const std::string& l : lines)
      n += l.find("Sound: the track \"" + path.string() + "\" is not played: ") != std::string::npos;
    return n;
  }

  std::vector<uint8_t> song, beep;
  fs::path dir, path;
  std::vector<std::string> lines;
};

// What is kept: the header's layout, length and tags, the file's name, and
// none of its bytes; a voice streams exactly the file's bytes.
TEST_F(TrackFileTest, KeptTrackHoldsNoBytesAndItsVoiceStreamsTheFile) {
  FakeAudioBackend& backend = fakeBackend();
  const PcmPtr whole = readVorbisTrack(song);
  ASSERT_TRUE(whole);
  rt::Ref<Sound> sound = kept();
  const PcmPtr& pcm = sound->pcm();
  ASSERT_TRUE(pcm->streamed());
  EXPECT_FALSE(pcm->encoded);
  EXPECT_TRUE(pcm->samples.empty());
  ASSERT_TRUE(pcm->file);
  EXPECT_EQ(pcm->file->path, path.string());
  EXPECT_EQ(pcm->file->size, song.size());
  EXPECT_EQ(pcm->frames(), whole->frames());
  EXPECT_EQ(pcm->channels, whole->channels);
  EXPECT_EQ(pcm->rate, whole->rate);
  EXPECT_EQ(pcm->title, whole->title);
  for (int play = 0; play < 2; ++play) {
    rt::Ref<SoundChannel> c = sound->play(1000);
    ASSERT_TRUE(c);
    ASSERT_FALSE(backend.plays().empty());
    EXPECT_EQ(backend.plays().back().pcm, pcm);  // the voice is the sound's
    const PcmPtr voice = trackVoiceData(pcm);
    ASSERT_TRUE(voice && voice->encoded);
    EXPECT_EQ(*voice->encoded, song);
    EXPECT_EQ(voice->frames(), whole->frames());
    c->stop();
  }
  EXPECT_FALSE(sound->pcm()->encoded);  // the plays gave their bytes back
  EXPECT_EQ(notPlayedLines(), 0);
}

// Each change on disk after the header was read, and what a play then does:
// plays the file as it is now, or gives one line naming the file and why,
// no voice, and the sound stays usable (a good file again plays again).
TEST_F(TrackFileTest, FileChangedAfterReadingPlaysOrGivesItsLine) {
  struct Case {
    const char* name;
    std::function<void()> change;
    bool plays;
    const char* why;  // part of the line when it does not play
  };
  const std::vector<Case> cases = {
      {"rewritten alike", [this] { writeFile(path, song); }, true, ""},
      {"cut after its headers",
       [this] {
         writeFile(path, std::vector<uint8_t>(song.begin(), song.begin() + song.size() / 2));
       },
       true, ""},
      {"removed", [this] { fs::remove(path); }, false, "it cannot be opened"},
      {"a folder now", [this] { fs::remove(path), fs::create_directory(path); }, false,
       "it is a folder"},
      {"empty", [this] { writeFile(path, {}); }, false, "it changed since it was read: no data"},
      {"garbage", [this] { writeFile(path, std::vector<uint8_t>(5000, 'x')); }, false,
       "it changed since it was read: not an Ogg Vorbis stream"},
      {"another layout", [this] { writeFile(path, beep); }, false,
       "it changed since it was read: 1 channels at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAudioBackend& backend = fakeBackend();
    fs::remove_all(path);
    writeFile(path, song);
    rt::Ref<Sound> sound = kept();
    lines.clear();
    c.change();
    rt::Ref<SoundChannel> channel = sound->play();
    EXPECT_EQ(bool(channel), c.plays);
    EXPECT_EQ(notPlayedLines(), c.plays ? 0 : 1);
    if (!c.plays) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
      EXPECT_TRUE(backend.plays().empty());
      fs::remove_all(path);
      writeFile(path, song);
      EXPECT_TRUE(sound->play());  // the file is back: it plays again
    } else if (channel) {
      const PcmPtr voice = trackVoiceData(backend.plays().back().pcm);
      ASSERT_TRUE(voice && voice->encoded);
      EXPECT_EQ(*voice->encoded, fileBytes(path));
    }
    SoundMixer::reset();
  }
}

// On the real device the file's bytes reach the voice's buffers: it plays
// on from where it started.
TEST_F(TrackFileTest, KeptTrackPlaysOnTheDevice) {
  auto openal = std::make_unique<OpenAlBackend>();
  if (!openal->valid()) GTEST_SKIP() << "no OpenAL device";
  SoundMixer::setBackend(std::move(openal));
  rt::Ref<Sound> sound = kept();
  rt::Ref<SoundChannel> c = sound->play(2000);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->playing());
  EXPECT_GE(c->get_position(), 2000);
  EXPECT_EQ(notPlayedLines(), 0);
}

}  // namespace

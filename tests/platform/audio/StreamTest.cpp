// Tracks kept encoded: what their voices decode is what a whole decode
// gives, from any frame, and a track keeps the length, tags and identity a
// whole decode had.
#include <gtest/gtest.h>

#include <vector>

#include "SongBytes.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/audio/VorbisStream.h"
#include "platform/display/Boot.h"

using namespace platform;

namespace {

// A generated song's instrumental: 72 s of stereo at 44.1 kHz.
using gxtest::kSongPath;
using gxtest::songBytes;

class StreamTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bytes_ = new std::vector<uint8_t>(songBytes());
    whole_ = new PcmPtr(decodeVorbis(*bytes_, kSongPath));
  }
  static void TearDownTestSuite() {
    delete whole_;
    delete bytes_;
  }
  void SetUp() override {
    ASSERT_FALSE(bytes_->empty()) << kSongPath;
    ASSERT_TRUE(*whole_);
  }
  const std::vector<uint8_t>& bytes() const { return *bytes_; }
  const PcmData& whole() const { return **whole_; }

  static std::vector<uint8_t>* bytes_;
  static PcmPtr* whole_;
};

std::vector<uint8_t>* StreamTest::bytes_ = nullptr;
PcmPtr* StreamTest::whole_ = nullptr;

TEST_F(StreamTest, ReadsFromTenPlacesGiveTheWholeDecodesSamples) {
  const int64_t frames = whole().frames();
  ASSERT_GT(frames, 44100 * 60);
  const int32_t ch = whole().channels;
  VorbisStream stream;
  ASSERT_TRUE(stream.open(bytes(), nullptr));
  EXPECT_EQ(stream.playableFrames(), frames);
  // Ten starts across the song, off every page and packet boundary, the
  // last one running into the end; each read in the voices' chunk size.
  for (int i = 0; i < 10; ++i) {
    const int64_t start = i == 9 ? frames - 5000 : (frames / 10) * i + 997 * i + 13;
    ASSERT_TRUE(stream.seek(start));
    EXPECT_EQ(stream.position(), start);
    std::vector<int16_t> got(size_t(20000) * ch);
    int64_t n = 0;
    for (int64_t r = 1; r > 0 && n < 20000;) n += r = stream.read(got.data() + n * ch, std::min<int64_t>(8192, 20000 - n));
    const int64_t expected = std::min<int64_t>(20000, frames - start);
    ASSERT_EQ(n, expected) << "from " << start;
    const int16_t* reference = whole().samples.data() + start * ch;
    int64_t firstDifference = -1;
    for (int64_t k = 0; k < n * ch && firstDifference < 0; ++k)
      if (got[size_t(k)] != reference[k]) firstDifference = k / ch;
    EXPECT_EQ(firstDifference, -1) << "from frame " << start;
    if (i == 9) {
      EXPECT_TRUE(stream.ended());
    }
  }
}

TEST_F(StreamTest, ASeekLandsOnTheFrameAskedEvenBackwards) {
  VorbisStream stream;
  ASSERT_TRUE(stream.open(bytes(), nullptr));
  const int32_t ch = whole().channels;
  // One frame apart, forwards and back: each read starts on its own frame.
  for (int64_t start : {int64_t(441000), int64_t(441001), int64_t(440999), int64_t(0), int64_t(1)}) {
    ASSERT_TRUE(stream.seek(start));
    int16_t frame[4] = {};
    ASSERT_EQ(stream.read(frame, 2), 2);
    for (int k = 0; k < 2 * ch; ++k) EXPECT_EQ(frame[k], whole().samples[size_t(start * ch + k)]) << start;
  }
  // Past the end holds at the end.
  EXPECT_TRUE(stream.seek(whole().frames() + 100));
  EXPECT_EQ(stream.position(), whole().frames());
  int16_t none[4];
  EXPECT_EQ(stream.read(none, 2), 0);
}

TEST_F(StreamTest, ALongSoundIsKeptEncodedWithTheLengthAndTagsOfAWholeDecode) {
  rt::Ref<Sound> sound = Sound::fromBytes(bytes(), kSongPath);
  ASSERT_TRUE(sound);
  const PcmPtr& pcm = sound->pcm();
  ASSERT_TRUE(pcm->streamed());
  EXPECT_TRUE(pcm->samples.empty());
  EXPECT_EQ(*pcm->encoded, bytes());
  EXPECT_EQ(pcm->frames(), whole().frames());
  EXPECT_EQ(sound->get_length(), whole().lengthMs());
  EXPECT_EQ(pcm->channels, whole().channels);
  EXPECT_EQ(pcm->rate, whole().rate);
  EXPECT_EQ(pcm->title, whole().title);
  // Peaks of a track come from its voices; the data alone has none.
  double l = 1, r = 1;
  pcm->peaks(1000, 1024, l, r);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 0);

  // Short sounds still decode whole; a header that refuses is refused the same way.
  const std::vector<uint8_t> head(bytes().begin(), bytes().begin() + 20);
  std::string whyTrack, whyWhole;
  EXPECT_FALSE(readVorbisTrack(head, &whyTrack));
  EXPECT_FALSE(decodeVorbis(head, "", &whyWhole));
  EXPECT_EQ(whyTrack, whyWhole);
  EXPECT_FALSE(readVorbisTrack({}, &whyTrack));
  EXPECT_EQ(whyTrack, "no data");
}

// The loader's form: bytes handed over instead of copied give the same track.
TEST_F(StreamTest, ATrackFromBytesGivenUpIsTheTrackFromACopy) {
  const PcmPtr copied = readVorbisTrack(std::span<const uint8_t>(bytes()));
  const PcmPtr kept = readVorbisTrackKeeping(std::vector<uint8_t>(bytes()));
  ASSERT_TRUE(copied);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept->encoded, bytes());
  EXPECT_EQ(kept->frames(), whole().frames());
  EXPECT_EQ(kept->lengthMs(), copied->lengthMs());
  EXPECT_EQ(kept->channels, copied->channels);
  EXPECT_EQ(kept->rate, copied->rate);
  EXPECT_EQ(kept->title, copied->title);
  EXPECT_EQ(kept->artist, copied->artist);
  std::string whyKept, whyCopied;
  const std::vector<uint8_t> head(bytes().begin(), bytes().begin() + 20);
  EXPECT_FALSE(readVorbisTrackKeeping(std::vector<uint8_t>(head), &whyKept));
  EXPECT_FALSE(readVorbisTrack(std::span<const uint8_t>(head), &whyCopied));
  EXPECT_EQ(whyKept, whyCopied);
  EXPECT_FALSE(whyKept.empty());
}

// Over the tests' backend a streamed track plays, seeks, ends and loops
// exactly like a decoded one.
TEST_F(StreamTest, AStreamedTrackEndsAndLoopsLikeADecodedOne) {
  bootDisplay();
  bootAudio();
  auto fake = std::make_unique<FakeAudioBackend>();
  FakeAudioBackend* backend = fake.get();
  SoundMixer::setBackend(std::move(fake));
  rt::Ref<Sound> streamed = Sound::fromBytes(bytes(), kSongPath);
  auto decoded = rt::New<Sound>();
  decoded->setPcm(*whole_);
  ASSERT_TRUE(streamed->pcm()->streamed());
  const double length = decoded->get_length();
  for (const rt::Ref<Sound>& sound : {streamed, decoded}) {
    int completed = 0;
    rt::Ref<SoundChannel> c = sound->play(length - 500, 1);
    ASSERT_TRUE(c);
    c->addEventListener(SoundChannel::SOUND_COMPLETE, rt::fn([&](rt::Args) {
                          ++completed;
                          return rt::Value();
                        }));
    EXPECT_EQ(c->get_position(), length - 500);
    backend->advance(600);
    SoundMixer::poll();
    EXPECT_EQ(completed, 0);  // looped once, from its start
    EXPECT_EQ(c->get_position(), length - 500);
    backend->advance(600);
    SoundMixer::poll();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(c->get_position(), length);
    EXPECT_FALSE(c->playing());
  }
  SoundMixer::reset();
}

}  // namespace

/*
 * Checks sound decoding, channel playback, completion events, asset lookup and background loading,
 * mostly on a fake backend whose time the tests move by hand. The fixture installs that backend in
 * the global SoundMixer and keeps a raw pointer to it, so a test can advance or end voices and
 * then read the result through the SoundChannel. Events are delivered by a mixer poll or an
 * application frame, so tests act on the backend first, then pump, then look at their counters.
 * The last two tests use the real OpenAL backend and skip themselves when no device opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/display/Event.h"
#include "runtime/Reflect.h"

using namespace platform;

namespace {

// Returns null for an unknown name, so callers assert on the result before using it.
rt::Ref<Sound> embeddedSound(const char* name) {
  const EmbeddedResource* r = findEmbeddedResource(name);
  if (!r) return nullptr;
  return Sound::fromBytes(std::span<const uint8_t>(r->data, r->size));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bootBitmap();
    bootDisplay();
    // Assets are reset before and after each test, so an id registered by one test, such as
    // music/test.ogg, is not there for the next.
    resetAssets();
    bootAudio();
    auto fake = std::make_unique<FakeAudioBackend>();
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
    backend = fake.get();
    SoundMixer::setBackend(std::move(fake));
    jingle = embeddedSound("gx/sounds/gx.ogg");
    // A fatal failure in SetUp keeps the test body from running, so tests can use jingle without
    // checking it.
    ASSERT_TRUE(jingle);
  }
  void TearDown() override {
    SoundMixer::reset();
    resetAssets();
  }

  // Counts the events of one type raised on a dispatcher.
  static rt::Ref<rt::Function> counter(int& n) {
    // The count is captured by reference, so the caller's int must outlive every dispatch to this
    // listener.
    return rt::fn([&n](rt::Args) { ++n; return rt::Value(); });
  }

  FakeAudioBackend* backend = nullptr;
  rt::Ref<Sound> jingle;
};

TEST_F(AudioTest, DecodesTheEmbeddedSoundsWithWholeMillisecondLengths) {
  rt::Ref<Sound> type = embeddedSound("__ASSET__:sound_gx_addons_text_TypeSound");
  ASSERT_TRUE(type);
  EXPECT_EQ(type->pcm()->channels, 1);
  EXPECT_EQ(type->pcm()->rate, 44100);
  EXPECT_EQ(type->pcm()->frames(), 2251);
  EXPECT_EQ(type->get_length(), 51);  // 2251 / 44.1 = 51.04
  EXPECT_EQ(jingle->pcm()->channels, 2);
  EXPECT_EQ(jingle->get_length(), std::floor(jingle->get_length()));
  // The same length must come back through reflection by property name as through the getter.
  EXPECT_EQ(rt::getProperty(rt::Value(jingle), "length").asNumber(), jingle->get_length());
}

TEST_F(AudioTest, PlayReturnsNullWithoutDataOrPastTheChannelLimit) {
  auto empty = rt::New<Sound>();
  EXPECT_FALSE(empty->play());
  auto broken = rt::New<Sound>();
  // Six bytes that begin like an Ogg page but end inside its header: decoding fails, which shows
  // as length 0 and a null play, not as an exception.
  broken->loadCompressedDataFromByteArray(rt::New<ByteArray>(std::vector<uint8_t>{'O', 'g', 'g', 'S', 1, 2}), 6);
  EXPECT_EQ(broken->get_length(), 0);
  EXPECT_FALSE(broken->play());

  std::vector<rt::Ref<SoundChannel>> channels;
  for (int i = 0; i < 32; ++i) channels.push_back(jingle->play());
  for (auto& c : channels) ASSERT_TRUE(c);
  // With 32 channels playing, the 33rd play gives null; stopping any one of them makes room for
  // exactly one more.
  EXPECT_FALSE(jingle->play());
  channels[5]->stop();
  EXPECT_TRUE(jingle->play());

  SoundMixer::reset();
  // A backend with room for two voices refuses the third, so play also returns null well below the
  // limit of 32.
  auto small = std::make_unique<FakeAudioBackend>(2);
  SoundMixer::setBackend(std::move(small));
  EXPECT_TRUE(jingle->play());
  EXPECT_TRUE(jingle->play());
  EXPECT_FALSE(jingle->play());
}

TEST_F(AudioTest, ATransformChangedAfterAssignmentDoesNotReachTheChannel) {
  auto transform = rt::New<SoundTransform>(0.5, -0.25);
  rt::Ref<SoundChannel> c = jingle->play(0, 0, transform);
  ASSERT_TRUE(c);
  EXPECT_EQ(backend->voice(c->voice())->volume, 0.5);
  // The channel keeps its own copy of the values: these edits reach the voice only when the
  // transform is assigned again below.
  transform->volume = 0.1;
  transform->pan = 1;
  EXPECT_EQ(backend->voice(c->voice())->volume, 0.5);
  EXPECT_EQ(c->get_soundTransform()->volume, 0.5);
  c->set_soundTransform(transform);
  EXPECT_EQ(backend->voice(c->voice())->volume, 0.1);
  EXPECT_EQ(backend->voice(c->voice())->pan, 1);
}

TEST_F(AudioTest, PositionMovesWithTheClockAndPeaksComeFromTheData) {
  rt::Ref<SoundChannel> c = jingle->play(100);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->get_position(), 100);
  backend->advance(250);
  // Position is the start offset plus the time advanced: 100 + 250 = 350 ms.
  EXPECT_EQ(c->get_position(), 350);
  double l = 0, r = 0;
  jingle->pcm()->peaks(jingle->pcm()->frameAt(350), SoundChannel::kPeakWindow, l, r);
  // Guards the comparison below from passing as zero against zero on a silent stretch.
  EXPECT_GT(l, 0.05);
  EXPECT_DOUBLE_EQ(c->get_leftPeak(), l);
  c->set_soundTransform(rt::New<SoundTransform>(0.5, 0));
  // The channel's volume scales its peaks, so 0.5 halves the value read from the data.
  EXPECT_DOUBLE_EQ(c->get_rightPeak(), 0.5 * r);
  c->stop();
  // A stopped channel keeps its last position, while its peaks drop to 0.
  EXPECT_EQ(c->get_position(), 350);
  EXPECT_EQ(c->get_leftPeak(), 0);
}

TEST_F(AudioTest, CompletionArrivesInTheFramePumpOnly) {
  rt::Ref<Application> app = Application::createHeadless();
  SoundMixer::attach(*app);
  int completed = 0, stoppedCompleted = 0;
  rt::Ref<SoundChannel> c = jingle->play();
  rt::Ref<SoundChannel> stopped = jingle->play();
  c->addEventListener(SoundChannel::SOUND_COMPLETE, counter(completed));
  stopped->addEventListener(SoundChannel::SOUND_COMPLETE, counter(stoppedCompleted));
  backend->endAll();
  // This voice has already ended when it is stopped, yet stopping before the next frame still
  // suppresses its completion event.
  stopped->stop();
  EXPECT_EQ(completed, 0);
  app->runFrame();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(stoppedCompleted, 0);
  EXPECT_FALSE(c->playing());
  EXPECT_EQ(SoundMixer::playingChannels(), 0u);
  // A further frame must not report the same completion twice.
  app->runFrame();
  EXPECT_EQ(completed, 1);

  // Running off the end of the data completes it too; loops play again first.
  int looped = 0;
  // One loop means two passes. Each advance goes 1 ms past the end; the first frame finds the
  // channel still playing, the second completes it.
  rt::Ref<SoundChannel> twice = jingle->play(0, 1);
  twice->addEventListener(SoundChannel::SOUND_COMPLETE, counter(looped));
  backend->advance(jingle->get_length() + 1);
  app->runFrame();
  EXPECT_EQ(looped, 0);
  EXPECT_TRUE(twice->playing());
  backend->advance(jingle->get_length() + 1);
  app->runFrame();
  EXPECT_EQ(looped, 1);
}

TEST_F(AudioTest, AListenerMayRemoveItselfDuringTheDispatch) {
  int calls = 0;
  rt::Ref<SoundChannel> c = jingle->play();
  rt::Ref<rt::Function> self;
  // Captures self by reference because it is assigned only after the closure has been built.
  self = rt::fn([&](rt::Args) {
    ++calls;
    c->removeEventListener(SoundChannel::SOUND_COMPLETE, self);
    return rt::Value();
  });
  c->addEventListener(SoundChannel::SOUND_COMPLETE, self);
  backend->endAll();
  SoundMixer::poll();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(c->hasEventListener(SoundChannel::SOUND_COMPLETE));
  self = nullptr;
}

TEST_F(AudioTest, AssetsGiveOneSoundPerIdAndListTheSounds) {
  EXPECT_TRUE(Assets::exists("gx/sounds/beep.ogg", AssetType::SOUND));
  EXPECT_FALSE(Assets::exists("gx/sounds/beep.ogg", AssetType::MUSIC));
  EXPECT_FALSE(Assets::exists("gx/sounds/none.ogg", AssetType::SOUND));
  EXPECT_EQ(Assets::getSound("gx/sounds/none.ogg"), nullptr);
  rt::Ref<rt::Object> a = Assets::getSound("gx/sounds/beep.ogg");
  ASSERT_TRUE(rt::refCast<Sound>(a));
  // Repeated lookups share one object, also between getSound and getMusic; passing false asks for
  // a separate one.
  EXPECT_EQ(Assets::getSound("gx/sounds/beep.ogg"), a);
  EXPECT_EQ(Assets::getMusic("gx/sounds/beep.ogg"), a);
  EXPECT_NE(Assets::getSound("gx/sounds/beep.ogg", false), a);
  auto sounds = Assets::list(AssetType::SOUND);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "gx/sounds/gx.ogg"), sounds.end());
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "gx/images/ui/button.png"), sounds.end());

  // A music file on disk is read as a sound too.
  auto path = std::filesystem::temp_directory_path() / "gx_audio_test_music.ogg";
  const EmbeddedResource* r = findEmbeddedResource("gx/sounds/beep.ogg");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(r->data), std::streamsize(r->size));
  Assets::registerFile("music/test.ogg", AssetType::MUSIC, path.string());
  EXPECT_TRUE(rt::refCast<Sound>(Assets::getSound("music/test.ogg")));
  std::filesystem::remove(path);
}

TEST_F(AudioTest, LoadDecodesLocalFilesOffTheMainThreadAndIgnoresAddresses) {
  auto path = std::filesystem::temp_directory_path() / "gx audio test.ogg";
  const EmbeddedResource* r = findEmbeddedResource("gx/sounds/gx.ogg");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(r->data), std::streamsize(r->size));

  // Tries a plain path and a file address. Only the first space is replaced, so the address mixes
  // %20 with a raw space.
  for (std::string url : {path.string(), "file://" + std::string(path.string()).replace(path.string().find(' '), 1, "%20")}) {
    int complete = 0;
    auto sound = rt::New<Sound>();
    sound->addEventListener(Event::COMPLETE, counter(complete));
    sound->load(rt::New<URLRequest>(url));
    // Completion is never raised inside load itself; it waits for a poll, so a listener sees it on
    // the polling thread.
    EXPECT_EQ(complete, 0) << url;
    // Bounds the wait at 500 tries of 2 ms, about a second, so a load that never finishes fails
    // the test instead of hanging it.
    for (int i = 0; i < 500 && !complete; ++i) {
      SoundMixer::poll();
      if (!complete) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(complete, 1) << url;
    EXPECT_EQ(sound->get_length(), jingle->get_length()) << url;
  }
  // Remote schemes, and a file address naming another host, start no load: no event, length 0 and
  // no buffering state.
  for (const char* url : {"http://example.invalid/a.ogg", "https://x/y.ogg", "ftp://x/y.ogg", "file://otherhost/x.ogg"}) {
    int complete = 0;
    auto sound = rt::New<Sound>();
    sound->addEventListener(Event::COMPLETE, counter(complete));
    sound->load(rt::New<URLRequest>(url));
    SoundMixer::poll();
    EXPECT_EQ(complete, 0) << url;
    EXPECT_EQ(sound->get_length(), 0) << url;
    EXPECT_FALSE(sound->get_isBuffering()) << url;
  }
  std::filesystem::remove(path);
}

// The real backend on OpenAL Soft's null output.
TEST(OpenAlAudioTest, PositionAdvancesAndNeverGoesBack) {
  // The final 0 keeps a driver already chosen in the environment. It must be set before the device
  // is opened.
  setenv("ALSOFT_DRIVERS", "null", 0);
  bootAudio();
  SoundMixer::setBackend(nullptr);
  auto openal = std::make_unique<OpenAlBackend>();
  if (!openal->valid()) GTEST_SKIP() << "no OpenAL device";
  SoundMixer::setBackend(std::move(openal));
  rt::Ref<Sound> sound = embeddedSound("gx/sounds/gx.ogg");
  rt::Ref<SoundChannel> c = sound->play(0, 0, rt::New<SoundTransform>(0.2, 0.5));
  ASSERT_TRUE(c);
  double last = c->get_position();
  double first = last;
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    double now = c->get_position();
    // Equal readings are allowed between steps of 10 ms; only the whole run of at least 400 ms
    // must show progress.
    EXPECT_GE(now, last);
    last = now;
  }
  EXPECT_GT(last, first);
  c->stop();
  SoundMixer::reset();
}

// A sound's buffer is made on the thread that opened the device; a worker
// that reaches it is stopped in debug and sanitizer builds.
TEST(OpenAlAudioTest, ABufferMadeOffTheDeviceThreadIsStopped) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check nothing";
#else
  setenv("ALSOFT_DRIVERS", "null", 0);
  if (!OpenAlBackend().valid()) GTEST_SKIP() << "no OpenAL device";
  auto pcm = std::make_shared<PcmData>();
  pcm->channels = 1;
  pcm->rate = 8000;
  // 800 mono samples at 8000 Hz are 100 ms of silence.
  pcm->samples.assign(800, 0);
  // The threadsafe style runs the test binary afresh for the child process instead of continuing
  // from a bare fork, which matters here because the statement starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The backend is built inside the statement so that the child's own thread opens the device and
  // the worker is the foreign one.
  EXPECT_DEATH(
      {
        OpenAlBackend openal;
        std::thread([&] { openal.open(pcm, 0, 1, 0); }).join();
      },
      "OpenAlBackend: buffer creation called off the thread that owns it");
#endif
}

}  // namespace

// The WebM player: pictures by its clock, the picture kept across restart,
// the sound clock, the events and their order, catching up, the end of the
// stream and files it must refuse.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "platform/video/Boot.h"
#include "platform/video/WebmPlayer.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "tests/platform/video/WebmFiles.h"

using namespace platform;

namespace {

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gxtest::WebmFiles::haveFfmpeg()) GTEST_SKIP() << "the ffmpeg command is not installed: no WebM fixtures";
    bootGeom();
    bootApp();
    bootBitmap();
    bootDisplay();
    bootAudio();
    bootVideo();
    app = Application::createHeadless();
    app->createWindow(WindowAttributes{});
    stage = Lib::start(app);
    auto fake = std::make_unique<FakeAudioBackend>();
    audio = fake.get();
    SoundMixer::setBackend(std::move(fake));
    WebmPlayer::SKIP_STEP_LIMIT = 0;
    player = rt::New<WebmPlayer>();
    for (const char* type : {"play", "stop", "restart", "complete"})
      player->addEventListener(type, rt::fn([this, type](rt::Args) {
                                 events.push_back(type);
                                 return rt::Value();
                               }));
  }
  void TearDown() override {
    player = nullptr;
    SoundMixer::reset();
    Lib::reset();
    app = nullptr;
    WebmPlayer::SKIP_STEP_LIMIT = 0;
  }
  void bind(const std::string& path, bool sound = false) {
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make the fixture";
    player->bind(rt::New<WebmIoFile>(path), sound);
  }
  // One frame event after the clock moved by ms.
  void frame(double ms = 0) {
    app->manualClock()->advance(ms);
    stage->onEnterFrame();
  }
  // The picture's centre: 'r', 'b' or '?' within a tolerance.
  char colour() const {
    const int32_t argb = player->bitmapData->getPixel32(32, 18);
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (r > 200 && g < 60 && b < 60) return 'r';
    if (b > 200 && r < 60 && g < 60) return 'b';
    return '?';
  }
  std::vector<std::string> take() { return std::exchange(events, {}); }

  gxtest::WebmFiles files;
  rt::Ref<Application> app;
  rt::Ref<Stage> stage;
  FakeAudioBackend* audio = nullptr;
  rt::Ref<WebmPlayer> player;
  std::vector<std::string> events;
};

TEST_F(PlayerTest, PicturesFollowTheClockAndRestartKeepsThePicture) {
  EXPECT_FALSE(player->bitmapData);
  bind(files.redBlue());
  const rt::Ref<BitmapData> picture = player->bitmapData;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_width(), 64);
  EXPECT_EQ(picture->get_height(), 36);
  frame();  // not playing: nothing decodes
  EXPECT_EQ(player->framesDecoded(), 0);

  player->play();
  frame();
  EXPECT_EQ(colour(), 'r');
  const uint64_t drawn = picture->version();
  frame(50);  // the next frame is not due yet
  EXPECT_EQ(picture->version(), drawn);
  WebmPlayer::SKIP_STEP_LIMIT = 90;
  frame(1450);
  EXPECT_EQ(colour(), 'b');

  player->restart();
  frame();
  EXPECT_EQ(player->bitmapData.get(), picture.get());
  EXPECT_EQ(colour(), 'r');
  EXPECT_EQ(rt::getProperty(rt::Value(player), "time").asNumber(), 0);
}

TEST_F(PlayerTest, WithSoundTheChannelPositionIsTheClock) {
  bind(files.redBlueTone(), true);
  player->play();
  EXPECT_EQ(audio->openVoices(), 1u);
  EXPECT_EQ(SoundMixer::playingChannels(), 1u);
  frame();
  EXPECT_EQ(colour(), 'r');
  WebmPlayer::SKIP_STEP_LIMIT = 90;
  frame(1500);  // the application's clock alone does not move the video
  EXPECT_EQ(colour(), 'r');
  audio->advance(1500);
  frame();
  EXPECT_EQ(colour(), 'b');
  player->changePlaying(false);
  EXPECT_EQ(SoundMixer::playingChannels(), 0u);
}

TEST_F(PlayerTest, EventsComeInTheKitsOrderAndPausingShiftsTheClock) {
  bind(files.redBlue());
  player->stop();  // not playing: nothing
  player->changePlaying(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"restart", "play"}));
  player->stop();
  take();
  bind(files.redBlue());

  player->restart();
  EXPECT_EQ(take(), (std::vector<std::string>{"restart", "play"}));
  frame(500);
  EXPECT_DOUBLE_EQ(player->get_time(), 500);
  player->changePlaying(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"restart"}));
  frame(2000);  // paused: the clock stands and nothing ends
  EXPECT_DOUBLE_EQ(player->get_time(), 500);
  player->stop();  // a paused player does not stop
  EXPECT_TRUE(take().empty());
  player->changePlaying(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"restart", "play"}));
  frame(300);
  EXPECT_DOUBLE_EQ(player->get_time(), 800);
}

TEST_F(PlayerTest, TheEndOfTheStreamCompletesStopsAndReleasesThePicture) {
  bind(files.redBlue());
  WebmPlayer::SKIP_STEP_LIMIT = 90;
  player->play();
  take();
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  for (int i = 0; i < 30; ++i) frame(100);
  rt::setTraceSink(nullptr);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(take(), (std::vector<std::string>{"complete", "stop"}));
  EXPECT_EQ(player->framesDecoded(), 20);
  EXPECT_FALSE(player->get_playing());
  EXPECT_TRUE(player->bitmapData->disposed());
  player->stop();
  player->play();  // a stopped player stays stopped
  frame(100);
  EXPECT_TRUE(take().empty());
}

TEST_F(PlayerTest, AListenerThatRestartsAtTheEndKeepsThePlayerGoing) {
  for (const char* type : {"complete", "stop"}) {
    SCOPED_TRACE(type);
    bind(files.redBlue());
    WebmPlayer::SKIP_STEP_LIMIT = 90;
    bool once = false;
    auto again = rt::fn([&](rt::Args) {
      if (!std::exchange(once, true)) player->restart();
      return rt::Value();
    });
    player->addEventListener(type, again);
    player->play();
    for (int i = 0; i < 25; ++i) frame(100);
    player->removeEventListener(type, again);
    EXPECT_TRUE(player->get_playing());
    EXPECT_FALSE(player->bitmapData->disposed());
    frame();
    EXPECT_EQ(colour(), 'r');  // from the start again
    player->stop();
    take();
  }
}

TEST_F(PlayerTest, BehindItsClockItDecodesUpToTheDueFrameAndDrawsOnce) {
  bind(files.redBlue());
  player->play();
  frame();
  ASSERT_EQ(player->framesDrawn(), 1);
  const uint64_t before = player->bitmapData->version();

  WebmPlayer::SKIP_STEP_LIMIT = 0;  // the kit's default: one frame per event
  frame(1000);
  EXPECT_EQ(player->framesDecoded(), 2);
  EXPECT_EQ(colour(), 'r');

  WebmPlayer::SKIP_STEP_LIMIT = 90;
  frame();
  EXPECT_EQ(player->framesDecoded(), 11);  // frames 0.0 s to 1.0 s
  EXPECT_EQ(player->framesDrawn(), 3);
  EXPECT_EQ(player->bitmapData->version(), before + 2);
  EXPECT_EQ(colour(), 'b');
}

TEST_F(PlayerTest, BadFilesRaiseAtBindOrEndTheStreamCleanly) {
  EXPECT_THROW(rt::New<WebmIoFile>(files.missing()), rt::Error);
  EXPECT_THROW(rt::New<WebmIoFile>(std::filesystem::temp_directory_path().string()), rt::Error);
  // A named pipe is refused at once (opening it to read would wait for a writer).
  const std::string fifo = files.missing() + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(rt::New<WebmIoFile>(fifo), rt::Error);
  std::filesystem::remove(fifo);
  EXPECT_THROW(bind(files.text()), rt::Error);
  EXPECT_THROW(bind(files.ogg()), rt::Error);
  // A video track with no frame bound and ended at once, with no word at bind.
  try {
    bind(files.noFrame());
    ADD_FAILURE() << "a file with no frame was bound";
  } catch (const rt::Error& e) {
    EXPECT_EQ(std::string(e.what()), files.noFrame() + " holds no frame to show");
  }
  EXPECT_FALSE(player->bitmapData);  // a refused file binds nothing

  // A good binding survives a refused one.
  bind(files.redBlue());
  const rt::Ref<BitmapData> picture = player->bitmapData;
  EXPECT_THROW(bind(files.text()), rt::Error);
  EXPECT_EQ(player->bitmapData.get(), picture.get());

  for (double keep : {0.1, 0.5, 0.9}) {
    SCOPED_TRACE(keep);
    try {
      bind(files.truncated(keep));
    } catch (const rt::Error&) {
      continue;  // too little left for a header: refused
    }
    take();
    player->play();
    WebmPlayer::SKIP_STEP_LIMIT = 90;
    for (int i = 0; i < 30 && player->get_playing(); ++i) frame(100);
    EXPECT_FALSE(player->get_playing());
    EXPECT_EQ(take(), (std::vector<std::string>{"play", "complete", "stop"}));
  }
}

}  // namespace

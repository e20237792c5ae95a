// A script in a real song: the play state's own creation and countdown make
// the host, and the script moves the camera, fades a singer and makes a
// sprite from its start hook, or plays a background video behind the singers
// until it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "engine/core/GxG.h"
#include "engine/render/GxCamera.h"
#include "game/data/Conductor.h"
#include "game/data/SongFolder.h"
#include "game/modchart/Boot.h"
#include "game/modchart/ModchartState.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "game/play/WebmHandler.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "platform/lua/LuaState.h"
#include "tests/game/modchart/ModchartFixture.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/access/WebmHandlerAccess.h"
#include "tests/platform/video/WebmFiles.h"

using gametest::WebmHandlerAccess;

namespace {

using game::ModchartState;
using game::PlayState;
using gametest::ClockIn;
using gametest::PlayIn;
using gametest::StageIn;

// The member's index in the state, -1 when it is not a member.
int32_t indexIn(game::PlayState& state, const gx::GxBasic* member) {
  for (int32_t i = 0; i < state.length; ++i)
    if (state.memberAt(i) == member) return i;
  return -1;
}

class SongTest : public gametest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    game::bootModchart();
    ModchartState::resetStatics();
    platform::LuaState::setClock([this] { return now += 0.001; });
  }
  void TearDown() override {
    ModchartState::resetStatics();
    platform::LuaState::setClock(nullptr);
    PlayTest::TearDown();
  }
  double now = 0;
};

TEST_F(SongTest, AScriptMovesTheCameraFadesASingerAndMakesASprite) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path() / "assets" / "data" / "mod-song";
  fs::create_directories(dir);
  std::ofstream(dir / "modchart.lua") << R"(
faded = ''
function start(song)
  tweenCameraPos(40, 30, 0.25, '')
  tweenFadeOut('dad', 0, 0.25, 'done')
  makeSprite('pic', 'pic', true)
end
function done(who) faded = who end
)";
  std::ofstream(dir / "pic.png", std::ios::binary) << gametest::pngOf(8, 8);
  game::songSetup().setSong(chartOf("Mod Song"));
  rt::Ref<game::PlayState> state = created();
  ASSERT_TRUE(PlayIn::executeModchart(*state));
  // A free-play song without dialogue counts down at once.
  ASSERT_TRUE(ClockIn::startedCountdown(*state));
  ASSERT_TRUE(PlayState::luaModchart);
  ASSERT_TRUE(ModchartState::lua);
  for (int i = 0; i < 60; ++i) frame(1000.0 / 60);
  EXPECT_EQ(gx::GxG::camera->x, 40);
  EXPECT_EQ(gx::GxG::camera->y, 30);
  EXPECT_EQ(game::PlayStage::dad->alpha, 0);
  const rt::Value args[] = {rt::Value("faded"), rt::Value()};
  EXPECT_EQ(rt::callMethod(rt::Value(PlayState::luaModchart), "getVar", rt::Args(args)).toString(), "dad");
  gx::GxBasic* pic = ModchartState::luaSprites->get("pic").as<gx::GxBasic>();
  ASSERT_TRUE(pic);
  int32_t picAt = -1, dadAt = -1;
  for (int32_t i = 0; i < state->length; ++i) {
    if (state->memberAt(i) == pic) picAt = i;
    if (state->memberAt(i) == game::PlayStage::dad.get()) dadAt = i;
  }
  EXPECT_GE(picAt, 0);
  EXPECT_LT(picAt, dadAt);
}

// The play state as the game's current state, with the fake audio backend
// moving with the frames, so the song's music plays and ends as in the game.
class VideoSongTest : public SongTest {
 protected:
  void SetUp() override {
    if (!gxtest::WebmFiles::haveFfmpeg()) GTEST_SKIP() << "the ffmpeg command is not installed: no WebM fixture";
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    backend = fake.get();
    platform::SoundMixer::setBackend(std::move(fake));
    updateRate = 120;
    SongTest::SetUp();
  }
  void TearDown() override {
    if (gx::GxG::get_state()) gx::GxG::get_state()->destroy();
    SongTest::TearDown();
    platform::SoundMixer::reset();
  }
  void tick() {
    backend->advance(1000.0 / 120);
    platform::SoundMixer::poll();
    frame(1000.0 / 120);
  }
  // Ticks until done answers true, at most limit frames; whether it did.
  template <class F>
  bool tickUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) tick();
    return done();
  }
  platform::FakeAudioBackend* backend = nullptr;
  gxtest::WebmFiles files;
};

TEST_F(VideoSongTest, AScriptsBackgroundVideoPlaysBehindTheSingersAndEndsCleanly) {
  namespace fs = std::filesystem;
  const std::string clip = files.redBlue();  // two seconds
  ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the fixture";
  // The script's files must lie inside the working copy's own assets: its
  // videos folder, a link to the shipped one, is made a copy holding the clip.
  const fs::path videos = fs::current_path() / "assets" / "videos";
  const fs::path shipped = fs::read_symlink(videos);
  fs::remove(videos);
  fs::copy(shipped, videos, fs::copy_options::recursive);
  fs::copy_file(clip, videos / "clip.webm");
  std::ofstream(fs::current_path() / "assets" / "data" / "tutorial" / "modchart.lua")
      << "function start(song) initBackgroundVideo('clip') end\n";
  game::songSetup().setSong(chartOf("Tutorial"));
  rt::Ref<PlayState> state = rt::New<PlayState>();
  gx::GxG::switchState(state);

  ASSERT_TRUE(tickUntil([&] { return StageIn::videoSprite(*state) != nullptr; }, 120 * 5))
      << "the script made no video";
  rt::Ref<gx::GxSprite> video = StageIn::videoSprite(*state);
  for (gx::GxBasic* singer : {static_cast<gx::GxBasic*>(game::PlayStage::gf.get()),
                              static_cast<gx::GxBasic*>(game::PlayStage::boyfriend.get()),
                              static_cast<gx::GxBasic*>(game::PlayStage::dad.get())})
    EXPECT_LT(indexIn(*state, video.get()), indexIn(*state, singer));
  auto* handler = dynamic_cast<game::WebmHandler*>(game::PlayStage::webmHandler.get());
  ASSERT_TRUE(handler);

  // Paused through the countdown, then two seconds of pictures once the song plays.
  EXPECT_TRUE(tickUntil([&] { return ClockIn::songStarted(*state); }, 120 * 10));
  // Half a second in, the first second's red is on the sprite's picture.
  for (int i = 0; i < 60; ++i) tick();
  const int32_t colour = handler->webm()->bitmapData->getPixel(32, 18);
  EXPECT_GT((colour >> 16) & 0xFF, 200) << std::hex << colour;
  EXPECT_LT(colour & 0xFF, 60) << std::hex << colour;
  EXPECT_TRUE(tickUntil([&] { return indexIn(*state, video.get()) < 0; }, 120 * 10)) << "the ended video stays";
  EXPECT_TRUE(WebmHandlerAccess::ended(*handler));
  // The song goes on without it.
  const double at = game::Conductor::songPosition;
  for (int i = 0; i < 60; ++i) tick();
  EXPECT_GT(game::Conductor::songPosition, at);
  EXPECT_EQ(gx::GxG::get_state().get(), state.get());
}

}  // namespace

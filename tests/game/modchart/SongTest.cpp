// A script in a real song: the play state's own creation and countdown make
// the host, and the script moves the camera, fades a singer and makes a
// sprite from its start hook.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GxG.h"
#include "engine/render/GxCamera.h"
#include "game/data/SongFolder.h"
#include "game/modchart/Boot.h"
#include "game/modchart/ModchartState.h"
#include "platform/lua/LuaState.h"
#include "tests/game/modchart/ModchartFixture.h"

namespace {

using game::ModchartState;
using game::PlayState;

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
  PlayState::SONG = chartOf("Mod Song");
  rt::Ref<game::PlayState> state = created();
  ASSERT_TRUE(state->executeModchart);
  // A free-play song without dialogue counts down at once.
  ASSERT_TRUE(state->startedCountdown);
  ASSERT_TRUE(PlayState::luaModchart);
  ASSERT_TRUE(ModchartState::lua);
  for (int i = 0; i < 60; ++i) frame(1000.0 / 60);
  EXPECT_EQ(gx::GxG::camera->x, 40);
  EXPECT_EQ(gx::GxG::camera->y, 30);
  EXPECT_EQ(PlayState::dad->alpha, 0);
  const rt::Value args[] = {rt::Value("faded"), rt::Value()};
  EXPECT_EQ(rt::callMethod(rt::Value(PlayState::luaModchart), "getVar", rt::Args(args)).toString(), "dad");
  gx::GxBasic* pic = ModchartState::luaSprites->get("pic").as<gx::GxBasic>();
  ASSERT_TRUE(pic);
  int32_t picAt = -1, dadAt = -1;
  for (int32_t i = 0; i < state->length; ++i) {
    if (state->memberAt(i) == pic) picAt = i;
    if (state->memberAt(i) == PlayState::dad.get()) dadAt = i;
  }
  EXPECT_GE(picAt, 0);
  EXPECT_LT(picAt, dadAt);
}

}  // namespace

// The players: what init makes for the pads that are active, the settings
// set-up that follows it on the title screen, and the screens' hook.
#include "ControlsFixture.h"
#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "game/data/KeyBinds.h"
#include "game/data/MusicBeatState.h"
#include "game/data/MusicBeatSubstate.h"
#include "game/data/PlayerSettings.h"
#include "game/data/TolvaEngineData.h"
#include "tests/game/data/access/ControlsAccess.h"
#include "tests/game/data/access/PlayerSettingsAccess.h"

using gametest::ControlsAccess;
using gametest::PlayerSettingsAccess;

namespace gametest {
namespace {

using game::PlayerSettings;
using V = std::vector<std::string>;

TEST_F(ControlsTest, InitWithNoOneOrTwoPads) {
  PlayerSettings::init();
  ASSERT_TRUE(PlayerSettings::player1);
  EXPECT_FALSE(PlayerSettings::player2);
  EXPECT_EQ(PlayerSettings::numPlayers, 1);
  EXPECT_EQ(PlayerSettings::player1->controls->name, "player0");
  // Id 0 is there without any pad plugged in, since building the set lists it.
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*PlayerSettings::player1->controls), (std::vector<int32_t>{0}));

  plug();
  PlayerSettings::init();  // player one is kept; the layout comes again on every call
  PlayerSettings::init();
  auto& one = *PlayerSettings::player1->controls;
  // One 0 comes from building the set and two from the calls to init with a pad plugged in. Reset
  // has button 3 twice for the same reason, as the starting layout gives it none.
  EXPECT_EQ(ControlsAccess::gamepadsAdded(one), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(bindings(*ControlsAccess::_reset(one)), (V{"K82", "G0:3", "G0:3"}));
  EXPECT_FALSE(PlayerSettings::player2);

  plug();
  PlayerSettings::init();
  ASSERT_TRUE(PlayerSettings::player2);
  EXPECT_EQ(PlayerSettings::numPlayers, 2);
  auto& two = *PlayerSettings::player2->controls;
  EXPECT_EQ(PlayerSettingsAccess::id(*PlayerSettings::player2), 1);
  EXPECT_EQ(two.name, "player1");
  // The second player's set is built with pad 0 like the first, and init then adds pad 1 to it.
  // Its up lane so answers to both pads and the keys.
  EXPECT_EQ(ControlsAccess::gamepadsAdded(two), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(bindings(*ControlsAccess::_up(two)), (V{"G0:11", "K87", "K38", "G1:11", "G1:34"}));

  // Dropping player one is what makes the next init build a new set, since init keeps a player
  // that exists.
  PlayerSettings::reset();
  EXPECT_FALSE(PlayerSettings::player1);
  EXPECT_EQ(PlayerSettings::numPlayers, 0);
  setSetting("upBind", rt::Value("I"));
  PlayerSettings::init();  // a new player one, read from the save again
  EXPECT_EQ(PlayerSettings::numPlayers, 2);
  EXPECT_EQ(bindings(*ControlsAccess::_up(*PlayerSettings::player1->controls)),
            (V{"G0:11", "K73", "K38", "G0:11", "G0:34"}));
}

// Ids run from 0 to 3 in the order of plugging. With the first three gone one pad is active, but
// it has id 3, and init asks for id 0. It traces the missing pad and adds no layout, so the 0 in
// the list is the one from building the set.
TEST_F(ControlsTest, AnActivePadWithAnotherIdBindsNothing) {
  std::vector<int32_t> devices;
  for (int i = 0; i < 4; ++i) devices.push_back(plug());
  for (int i = 0; i < 3; ++i) unplug(devices[size_t(i)]);
  ASSERT_EQ(gx::GxG::gamepads->get_numActiveGamepads(), 1);
  const auto lines = traced([] { PlayerSettings::init(); });
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Unexpected null gamepad. id:0"), std::string::npos) << lines.back();
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*PlayerSettings::player1->controls), (std::vector<int32_t>{0}));
  EXPECT_EQ(bindings(*ControlsAccess::_reset(*PlayerSettings::player1->controls)), (V{"K82"}));
}

TEST_F(ControlsTest, TheTitleScreensSetUpLeavesPlayerOneWithTheReloadedPad) {
  installMain();
  plug();
  // The set-up takes its gamepad flag from a pad being there, so this is checked first.
  ASSERT_TRUE(gx::GxG::gamepads->lastActive);
  PlayerSettings::init();
  game::TolvaEngineData::initSave();
  EXPECT_TRUE(game::KeyBinds::gamepad);
  auto& one = *PlayerSettings::player1->controls;
  // init had appended pad 0's layout, which would show as more buttons on up and as button 3 on
  // reset. The reload in initSave() takes those away, while the list of ids still has both
  // entries.
  EXPECT_EQ(bindings(*ControlsAccess::_up(one)), (V{"G0:11", "K87", "K38"}));
  EXPECT_EQ(bindings(*ControlsAccess::_reset(one)), (V{"K82"}));
  EXPECT_EQ(ControlsAccess::gamepadsAdded(one), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(flushes, 0);
}

// Without a player one there is no set to reload, and initSave() has to get past that. With no pad
// plugged in the flag stays false.
TEST_F(ControlsTest, InitSaveBeforeThePlayersExistStillRuns) {
  installMain();
  game::TolvaEngineData::initSave();
  EXPECT_FALSE(game::KeyBinds::gamepad);
  EXPECT_EQ(savedNames()[4], "R");  // the repair ran
}

// Both screens are made before the players and find the set afterwards, so they look it up when
// asked and keep no copy from their creation. Until init runs the answer is null.
TEST_F(ControlsTest, ScreensReadPlayerOnesSet) {
  auto state = rt::New<game::MusicBeatState>();
  auto sub = rt::New<game::MusicBeatSubstate>();
  EXPECT_TRUE(state->get_controls().isNull());
  EXPECT_TRUE(rt::getProperty(rt::Value(sub), "controls").isNull());
  PlayerSettings::init();
  EXPECT_EQ(state->get_controls().asObject(), PlayerSettings::player1->controls.get());
  EXPECT_EQ(rt::getProperty(rt::Value(sub), "controls").asObject(), PlayerSettings::player1->controls.get());
}

}  // namespace
}  // namespace gametest

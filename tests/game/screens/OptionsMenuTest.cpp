// The options screen: the bar and the rows after creation, the wrapping
// lists, the offset and value keys with and without shift, reset, accept on
// rows that leave, the pad's sounds, the way back, and the flush at the end
// of every update.
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/GxG.h"
#include "game/data/PlayerNotice.h"
#include "game/data/SaveNotice.h"
#include "game/screens/Alphabet.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/MainMenuState.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Reflect.h"
#include "tests/game/screens/OptionsFixture.h"
#include "tests/game/screens/access/AlphabetAccess.h"
#include "tests/game/screens/access/OptionsMenuAccess.h"

using gametest::AlphabetAccess;
using gametest::OptionsMenuAccess;

namespace gametest {
namespace {

using game::OptionsMenu;
using gx::GxKey;

constexpr int32_t GAMEPLAY = 0, APPEARANCE = 1, MISC = 2;
constexpr int32_t SCROLL_SPEED_ROW = 5, REPLAY_ROW = 1, SAFE_FRAMES_ROW = 3;

std::string offsetBar(const std::string& offset, const std::string& description) {
  return "Offset (Left, Right, Shift for slow): " + offset + " - Description - " + description;
}

class OptionsMenuTest : public OptionsTest {
 protected:
  std::string bar() const { return OptionsMenu::versionShit ? OptionsMenu::versionShit->text : "(none)"; }
  double offset() { return bindSave().get("offset").asNumber(); }
};

TEST_F(OptionsMenuTest, AfterCreateTheBarShowsTheOffsetAndEveryCategoryIsOpaque) {
  OptionsMenu* menu = options();
  ASSERT_TRUE(menu);
  EXPECT_EQ(OptionsMenu::instance.get(), menu);
  EXPECT_EQ(bar(), offsetBar("0", "none"));
  EXPECT_EQ(rowTexts(*menu), (std::vector<std::string>{"Gameplay", "Appearance", "Misc"}));
  for (const auto& m : *OptionsMenuAccess::grpControls(*menu)->members)
    EXPECT_EQ(dynamic_cast<game::Alphabet*>(m.get())->alpha, 1);
  EXPECT_TRUE(menu->persistentUpdate);
  // The bar springs up from below the screen and settles above its edge.
  EXPECT_GT(OptionsMenu::versionShit->y, 720);
  run(2.1);
  EXPECT_EQ(OptionsMenu::versionShit->y, 720 - 18);
  EXPECT_EQ(OptionsMenuAccess::blackBorder(*menu)->y, 720 - 18);
}

TEST_F(OptionsMenuTest, TheListsWrapBothWaysInTheCategoriesAndInACategory) {
  OptionsMenu* menu = options();
  tap(GxKey::UP);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 2);
  tap(GxKey::DOWN);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 0);
  EXPECT_EQ(OptionsMenuAccess::currentDescription(*menu), "Please select a category");
  openCategory(APPEARANCE);
  EXPECT_TRUE(OptionsMenuAccess::isCat(*menu));
  EXPECT_EQ(rowTexts(*menu).size(), 7u);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 0);
  tap(GxKey::UP);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 6);
  EXPECT_EQ(OptionsMenuAccess::currentDescription(*menu), "CPU's strumline lights up when a note hits it.");
  tap(GxKey::DOWN);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 0);
  std::vector<double> alphas;
  for (const auto& m : *OptionsMenuAccess::grpControls(*menu)->members)
    alphas.push_back(dynamic_cast<game::Alphabet*>(m.get())->alpha);
  EXPECT_EQ(alphas, (std::vector<double>{1, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6}));
}

TEST_F(OptionsMenuTest, TheOffsetStepsEveryFrameWhileHeldAndOncePerPressWithShift) {
  options();
  hold(GxKey::RIGHT, 5);
  EXPECT_EQ(bar(), offsetBar("0.5", "none"));
  EXPECT_EQ(offset(), 0.1 + 0.1 + 0.1 + 0.1 + 0.1);
  key(true, GxKey::SHIFT);
  hold(GxKey::LEFT, 5);
  key(false, GxKey::SHIFT);
  step();
  EXPECT_EQ(bar(), offsetBar("0.4", "none"));
  // Right wins when both are held.
  key(true, GxKey::LEFT);
  hold(GxKey::RIGHT, 2);
  key(false, GxKey::LEFT);
  step();
  EXPECT_EQ(bar(), offsetBar("0.6", "none"));
  // Reset, anywhere: the bar shows it from the next frame.
  tap(GxKey::R);
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(bar(), offsetBar("0", "none"));
}

TEST_F(OptionsMenuTest, OnAValueRowShiftRepeatsTheStepAndTheOffsetStays) {
  OptionsMenu* menu = options();
  openCategory(GAMEPLAY);
  selectRow(SCROLL_SPEED_ROW);
  const std::string description = " - Description - Change your scroll speed (1 = Chart dependent)";
  EXPECT_EQ(bar(), "Current Scroll Speed: 1" + description);
  hold(GxKey::RIGHT, 5);
  EXPECT_EQ(bar(), "Current Scroll Speed: 1.1" + description);
  key(true, GxKey::SHIFT);
  hold(GxKey::RIGHT, 5);
  key(false, GxKey::SHIFT);
  step();
  EXPECT_EQ(bar(), "Current Scroll Speed: 1.6" + description);
  EXPECT_EQ(offset(), 0);
  // On a switch row the arrows move the offset again.
  tap(GxKey::DOWN);
  tap(GxKey::RIGHT);
  EXPECT_EQ(offset(), 0.1);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 6);
}

TEST_F(OptionsMenuTest, AcceptRetypesOnlyRowsWhosePressAnswersTrue) {
  OptionsMenu* menu = options();
  openCategory(GAMEPLAY);
  selectRow(SAFE_FRAMES_ROW);
  lines.clear();
  tap(GxKey::ENTER);
  EXPECT_EQ(rowTexts(*menu)[SAFE_FRAMES_ROW], "Safe Frames");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(": Safe Frames"); }),
            1);
  tap(GxKey::UP);
  tap(GxKey::UP);
  tap(GxKey::ENTER);  // "Downscroll"
  EXPECT_EQ(rowTexts(*menu)[1], "Downscroll");
  EXPECT_EQ(bindSave().get("downscroll"), rt::Value(true));
}

TEST_F(OptionsMenuTest, LoadReplaysOpensTheReplayListAndIsNeverRetyped) {
  OptionsMenu* menu = options();
  tap(GxKey::UP);
  tap(GxKey::ENTER);  // "Misc"
  selectRow(REPLAY_ROW);
  const int32_t sounds = audio->opened();
  lines.clear();
  // The row itself: the switch may destroy the menu's list within the tap.
  const auto& rows = *OptionsMenuAccess::grpControls(*menu)->members;
  rt::Ref<game::Alphabet> row(dynamic_cast<game::Alphabet*>(rows[REPLAY_ROW].get()));
  ASSERT_TRUE(row);
  press(GxKey::ENTER);  // the update that takes it, before the switch
  EXPECT_EQ(AlphabetAccess::text(*row), "Load replays");
  EXPECT_EQ(audio->opened() - sounds, 1);  // the selection's sound, in the same frame
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(": switch"); }));
  ASSERT_TRUE(stepUntil([&] { return current<OptionsMenu>() != menu; }, 3));
  EXPECT_TRUE(current<game::LoadReplayState>());
}

TEST_F(OptionsMenuTest, APadPressPlaysTheScrollSoundTwice) {
  OptionsMenu* menu = options();
  const int32_t pad = plugPad();
  step();
  const int32_t sounds = audio->opened();
  padTap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 1);
  EXPECT_EQ(audio->opened() - sounds, 2);
  std::vector<double> volumes;
  for (const auto& m : *gx::GxG::sound->list->members)
    if (auto* s = dynamic_cast<gx::GxSound*>(m.get()); s && s->get_playing()) volumes.push_back(s->get_volume());
  std::sort(volumes.begin(), volumes.end());
  EXPECT_EQ(volumes, (std::vector<double>{0.4, 1}));
}

TEST_F(OptionsMenuTest, BackLeavesTheCategoryOnTheFirstOneThenGoesToTheMainMenu) {
  OptionsMenu* menu = options();
  openCategory(MISC);
  tap(GxKey::DOWN);
  tap(GxKey::ESCAPE);
  EXPECT_FALSE(OptionsMenuAccess::isCat(*menu));
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 0);
  EXPECT_EQ(rowTexts(*menu), (std::vector<std::string>{"Gameplay", "Appearance", "Misc"}));
  tap(GxKey::ESCAPE);
  ASSERT_TRUE(stepUntil([&] { return current<game::MainMenuState>() != nullptr; }, 3));
  // Cleared with the screen that set them.
  EXPECT_FALSE(OptionsMenu::instance);
  EXPECT_FALSE(OptionsMenu::versionShit);
}

TEST_F(OptionsMenuTest, EveryUpdateFlushesAndOnlyAChangeWrites) {
  writes = 0;
  OptionsMenu* menu = options();
  run(100.0 / 120);
  EXPECT_EQ(writes, 1);  // the start-up's defaults, once
  openCategory(GAMEPLAY);
  selectRow(1);
  const int before = writes;
  key(true, GxKey::ENTER);
  step();  // the update that pressed "Downscroll" ends with its flush
  key(false, GxKey::ENTER);
  EXPECT_EQ(writes, before + 1);
  EXPECT_EQ(onDisk()->get("downscroll"), rt::Value(true));
  // No key acts while input is off; the flush still runs.
  menu->setAcceptInput(false);
  hold(GxKey::RIGHT, 3);
  tap(GxKey::ENTER);
  tap(GxKey::ESCAPE);
  EXPECT_EQ(offset(), 0);
  EXPECT_TRUE(OptionsMenuAccess::isCat(*menu));
  EXPECT_EQ(writes, before + 1);
  setSetting("offset", rt::Value(2.5));
  step();
  EXPECT_EQ(writes, before + 2);
  EXPECT_EQ(onDisk()->get("offset"), rt::Value(2.5));
}

// A change the disk cannot take (full here) shows the notice, keeps the
// change in memory, leaves the old file whole and is written once it can.
TEST_F(OptionsMenuTest, AFailedWriteShowsTheNoticeAndTheOldSaveStaysWhole) {
  OptionsMenu* menu = options();
  run(100.0 / 120);
  const std::string file = platform::applicationStorageDirectory() + "/oakbiscuit77/bopline.sol";
  auto fileText = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string before = fileText(file);
  ASSERT_FALSE(before.empty());
  bool full = true;
  platform::setWriteFailureHook([&](platform::WriteStep step) { return full && step == platform::WriteStep::Write; });
  openCategory(GAMEPLAY);
  selectRow(1);
  lines.clear();
  tap(GxKey::ENTER);  // "Downscroll"
  run(0.5);           // a flush every update: the failure is told once
  ASSERT_TRUE(menu->saveNoticeText());
  EXPECT_TRUE(menu->saveNoticeText()->visible);
  EXPECT_EQ(menu->saveNoticeText()->text, game::SaveNotice::noticeText("No space left on device"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("could not be written") != std::string::npos; }),
            1);
  EXPECT_EQ(fileText(file), before);
  EXPECT_EQ(bindSave().get("downscroll"), rt::Value(true));  // kept in memory
  run(game::SaveNotice::NOTICE_SECONDS);
  EXPECT_FALSE(menu->saveNoticeText()->visible);
  full = false;
  step();  // the next flush writes it
  EXPECT_EQ(onDisk()->get("downscroll"), rt::Value(true));
}

// A save that fails while the next screen is being built (after the last
// update of the one before), and a notice posted just before a switch (a
// song script that did not load, a replay not saved), are shown by the
// screen the player lands on, each once.
TEST_F(OptionsMenuTest, FailuresMetBetweenScreensAreShownWhereThePlayerLands) {
  OptionsMenu* first = options();
  run(0.5);
  platform::setWriteFailureHook([](platform::WriteStep step) { return step == platform::WriteStep::Write; });
  setSetting("offset", rt::Value(7));
  gx::GxG::save->flush();
  platform::setWriteFailureHook(nullptr);
  game::PlayerNotice::post("The song's script did not load: broken.");
  OptionsMenu* landed = enter(rt::New<OptionsMenu>());
  ASSERT_TRUE(landed);
  ASSERT_NE(landed, first);
  step();
  ASSERT_TRUE(landed->saveNoticeText());
  EXPECT_TRUE(landed->saveNoticeText()->visible);
  EXPECT_EQ(landed->saveNoticeText()->text,
            game::SaveNotice::noticeText("No space left on device") + "\nThe song's script did not load: broken.");
  run(game::SaveNotice::NOTICE_SECONDS);
  EXPECT_FALSE(landed->saveNoticeText()->visible);
  OptionsMenu* next = enter(rt::New<OptionsMenu>());
  run(0.5);
  EXPECT_FALSE(next->saveNoticeText() && next->saveNoticeText()->visible);  // told once
}

}  // namespace
}  // namespace gametest

// The story menu and its items and characters over the shipped content: the
// title glide and flashing counted in updates, the character slots, the week
// and difficulty display, locks, accepting once into the play state, a chart
// that does not load, and one d-pad press moving the difficulty one step.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Highscore.h"
#include "game/data/Paths.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/MenuCharacter.h"
#include "game/screens/MenuItem.h"
#include "game/screens/StoryMenuState.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "platform/display/GameInput.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/MenuItemAccess.h"
#include "tests/game/screens/access/StoryMenuStateAccess.h"

using gametest::MenuItemAccess;
using gametest::StoryMenuStateAccess;

namespace {

using game::StoryMenuState;

constexpr int32_t UP = gx::GxKey::UP, DOWN = gx::GxKey::DOWN, LEFT = gx::GxKey::LEFT, RIGHT = gx::GxKey::RIGHT,
                  ENTER = gx::GxKey::ENTER, ESCAPE = gx::GxKey::ESCAPE;
// Compared as a full ARGB value, so the alpha has to be opaque too.
constexpr gx::GxColor CYAN = int32_t(0xFF33FFFF);

class StoryMenuTest : public gametest::ScreensTest {
 protected:
  // Set in the constructor, so the rate is in place before SetUp runs.
  StoryMenuTest() { updateRate = 120; }
  // Null if the menu has not become current within stepUntil's 20 seconds, so tests assert the
  // result.
  StoryMenuState* opened() { return enter(rt::New<StoryMenuState>()); }
  // The index is the week's number. The member must exist and be a menu item, since neither is
  // checked here.
  static game::MenuItem& item(StoryMenuState& s, size_t i) {
    return *dynamic_cast<game::MenuItem*>((*StoryMenuStateAccess::grpWeekText(s)->members)[i].get());
  }
  static game::MenuCharacter& slot(StoryMenuState& s, size_t i) {
    return *dynamic_cast<game::MenuCharacter*>((*StoryMenuStateAccess::grpWeekCharacters(s)->members)[i].get());
  }
  // An empty string stands for a sprite with no current animation.
  static std::string anim(gx::GxSprite& s) {
    return s.animation->get_curAnim() ? *s.animation->get_curAnim()->name : std::string();
  }
  // How many times the backend's log has the sound played.
  size_t playsOf(const std::string& key) const {
    // Plays are recognised by their sample data and not by name, which relies on the cached sound
    // sharing its data with the one the menu played. A key without a sound counts as 0.
    auto sound = rt::refCast<platform::Sound>(platform::Assets::getSound(game::Paths::sound(key), true));
    return size_t(std::count_if(audio->plays().begin(), audio->plays().end(),
                                [&](const auto& p) { return sound && p.pcm == sound->pcm(); }));
  }
};

TEST_F(StoryMenuTest, TitlesFlashByUpdatesWithAndWithoutFlashingLights) {
  for (bool flashing : {true, false}) {
    SCOPED_TRACE(flashing);
    // Set before the item is made, and each pass makes a new item.
    setSetting("flashing", rt::Value(flashing));
    step();  // the game's step sets GxG.elapsed, which the cycle length comes from
    auto item = rt::New<game::MenuItem>(0, 0, 1);
    // A tenth of the 120 updates a second.
    EXPECT_EQ(MenuItemAccess::fakeFramerate(*item), 12);
    item->startFlashing();
    std::vector<bool> cyan;
    for (int frame = 1; frame <= 13; ++frame) {
      // The item belongs to no state, so it is updated by hand and the count is exact.
      item->update(1.0 / 120);
      cyan.push_back(MenuItemAccess::week(*item)->color == CYAN);
    }
    std::vector<bool> expected(13, false);
    // The title is cyan while the counter modulo 12 is at least 6, so during updates 6 to 11.
    // Update 12 brings the remainder back to 0 and the colour goes.
    for (int frame = 6; frame <= 11; ++frame) expected[size_t(frame - 1)] = true;
    // With flashing lights off the title turns cyan at the same sixth update and then stays so,
    // without blinking.
    if (!flashing) std::fill(expected.begin() + 5, expected.end(), true);
    EXPECT_EQ(cyan, expected);
    item->destroy();
  }
}

TEST_F(StoryMenuTest, TitlesSettleOnTheirRowsAndAMissingCapGlidesAsSixty) {
  // An absent, zero, negative or non-numeric cap must not reach the division behind the glide
  // speed; each counts as 60.
  for (const rt::Value& cap : {rt::Value(), rt::Value(0), rt::Value(-30), rt::Value(std::string("fast"))}) {
    SCOPED_TRACE(cap.toString());
    setSetting("fpsCap", cap);
    auto first = rt::New<game::MenuItem>(0, 0, 0);
    first->update(1.0 / 120);
    // The first row lies at 480 and the item starts at 0. At a cap of 60 one update covers 17
    // percent of the way, which is 81.6.
    EXPECT_NEAR(first->y, 480 * 0.17, 1e-9);
    first->destroy();
  }
  // Rows are 120 apart around 480, so the targets settle at 480, 600, 360 and 720. The cap is
  // still the unusable one from the loop above, so each update leaves 83 percent of the distance,
  // and 400 of them leave practically nothing.
  for (double target : {0.0, 1.0, -1.0, 2.0}) {
    auto item = rt::New<game::MenuItem>(0, 0, 0);
    item->targetY = target;
    for (int i = 0; i < 400; ++i) item->update(1.0 / 120);
    EXPECT_NEAR(item->y, 480 + 120 * target, 0.01) << target;
    item->destroy();
  }
}

// Under 5 updates a second the cycle would round to 0 frames: it is 1,
// and the flashing counter's modulo never divides by zero.
TEST_F(StoryMenuTest, TheFlashingCycleIsAtLeastOneFrame) {
  // Half a second per update is 2 updates a second, a tenth of which rounds to 0. An elapsed time
  // of 0 has no finite rate at all.
  for (double elapsed : {0.5, 0.0}) {
    SCOPED_TRACE(elapsed);
    const double saved = gx::GxG::elapsed;
    // The item takes its cycle length when it is made, so the engine's value is changed only
    // around the construction and put back at once.
    gx::GxG::elapsed = elapsed;
    auto item = rt::New<game::MenuItem>(0, 0, 0);
    gx::GxG::elapsed = saved;
    EXPECT_EQ(MenuItemAccess::fakeFramerate(*item), 1);
    item->startFlashing();
    for (int i = 0; i < 3; ++i) item->update(0.5);
    EXPECT_EQ(MenuItemAccess::flashingInt(*item), 3);
    EXPECT_EQ(MenuItemAccess::week(*item)->color, CYAN);  // 3 mod 1 >= floor(1 / 2)
    item->destroy();
  }
}

TEST_F(StoryMenuTest, CharacterSlotsHideKeepAndNeverCompound) {
  auto ferris = rt::New<game::MenuCharacter>(0, 100, 0.5, false, true);
  ferris->setCharacter("ferris");
  EXPECT_EQ(anim(*ferris), "ferris");
  // Kept to show further down that the scale for gf differs, so that the comparison of the two gf
  // scales has something to prove.
  const double scale = ferris->scale->x;
  ferris->setCharacter("gf");  // the ferris atlas has no gf: it keeps its picture
  EXPECT_EQ(anim(*ferris), "ferris");
  // The offset, flip and scale of gf are applied even though the picture stays.
  EXPECT_EQ(ferris->offset->x, 50);
  EXPECT_EQ(ferris->offset->y, 80);
  EXPECT_TRUE(ferris->flipX);
  const double gfScale = ferris->scale->x;
  // Setting the same character again must leave the scale alone. A scale multiplied onto the
  // current one would shrink or grow with each call.
  ferris->setCharacter("gf");
  EXPECT_DOUBLE_EQ(ferris->scale->x, gfScale);
  EXPECT_NE(gfScale, scale);
  // An empty name only hides the slot. Picture, offset and scale stay as they were, and the next
  // real name shows it again.
  ferris->setCharacter("");
  EXPECT_FALSE(ferris->visible);
  EXPECT_EQ(anim(*ferris), "ferris");
  EXPECT_EQ(ferris->offset->x, 50);
  EXPECT_DOUBLE_EQ(ferris->scale->x, gfScale);
  ferris->setCharacter("ferris");
  EXPECT_TRUE(ferris->visible);
  ferris->destroy();
}

TEST_F(StoryMenuTest, WeeksTracksScoresAndDifficulty) {
  // Week 0 at difficulty 1, which is where the menu opens, so the score is the one it shows first.
  game::Highscore::saveWeekScore(0, 100, 1);
  StoryMenuState* s = opened();
  ASSERT_TRUE(s);
  EXPECT_EQ(StoryMenuStateAccess::curWeek(*s), 0);
  EXPECT_EQ(StoryMenuStateAccess::curDifficulty(*s), 1);
  EXPECT_EQ(StoryMenuStateAccess::intendedScore(*s), 100);
  // The steps made while opening have already moved the shown score, so the count is started again
  // from 0.
  StoryMenuStateAccess::lerpScore(*s) = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    step();
    shown.push_back(StoryMenuStateAccess::scoreText(*s)->text);
  }
  // Each update covers half of the remaining way and drops the fraction: 50, 75, then 87 for 87.5.
  // The next half would be 93, but the text already reads 100, so the count jumps to its goal once
  // it is close.
  EXPECT_EQ(shown, (std::vector<std::string>{"WEEK SCORE:50", "WEEK SCORE:75", "WEEK SCORE:87", "WEEK SCORE:100"}));
  EXPECT_EQ(StoryMenuStateAccess::txtWeekTitle(*s)->text, "");
  EXPECT_FALSE(slot(*s, 0).visible);
  EXPECT_TRUE(slot(*s, 2).visible);
  EXPECT_DOUBLE_EQ(item(*s, 1).alpha, 1);  // every title opaque until the first move
  // The selector beside the first title, not over it.
  EXPECT_GT(item(*s, 0).get_width(), 0);
  EXPECT_DOUBLE_EQ(StoryMenuStateAccess::leftArrow(*s)->x, item(*s, 0).x + item(*s, 0).get_width() + 10);

  tap(DOWN);
  EXPECT_EQ(StoryMenuStateAccess::curWeek(*s), 1);
  EXPECT_DOUBLE_EQ(item(*s, 0).alpha, 0.6);
  EXPECT_TRUE(slot(*s, 0).visible);
  EXPECT_FALSE(slot(*s, 2).visible);
  EXPECT_EQ(StoryMenuStateAccess::txtTracklist(*s)->text, "TRACKS\n\nRAREZIVUD\nCONFLICT\nDORIZEZOZIDUZ\n");
  const auto& tracks = StoryMenuStateAccess::txtTracklist(*s);
  // The list is placed by its centre, so its left edge depends on the longest track name.
  EXPECT_NEAR(tracks->x + tracks->get_width() / 2, 192, 1);
  step();
  EXPECT_EQ(StoryMenuStateAccess::txtWeekTitle(*s)->text, "VORIDAZARIROVOVE VAVOV");
  const auto& title = StoryMenuStateAccess::txtWeekTitle(*s);
  // The title is aligned to the right: its width changes with the week and its right edge stays at
  // 1270.
  EXPECT_NEAR(title->x + title->get_width(), 1270, 1e-6);
  // There are two weeks, so DOWN from the last one wraps to 0. The two UPs go 0, 1, 0 and wrap the
  // other way.
  tap(DOWN);
  EXPECT_EQ(StoryMenuStateAccess::curWeek(*s), 0);
  tap(UP);
  tap(UP);
  EXPECT_EQ(StoryMenuStateAccess::curWeek(*s), 0);

  // A key, and the difficulty and sprite offset expected after it. The offset belongs to the
  // picture: 70 for normal and 20 for the other two.
  struct Diff {
    int32_t key;
    int32_t difficulty;
    double offsetX;
  };
  // Starts from normal and wraps at both ends: right from 2 gives 0, and left from 0 gives 2.
  for (const Diff& d : {Diff{RIGHT, 2, 20}, Diff{RIGHT, 0, 20}, Diff{RIGHT, 1, 70}, Diff{LEFT, 0, 20},
                        Diff{LEFT, 2, 20}}) {
    tap(d.key);
    EXPECT_EQ(StoryMenuStateAccess::curDifficulty(*s), d.difficulty);
    const std::vector<std::string> names{"easy", "normal", "hard"};
    EXPECT_EQ(anim(*StoryMenuStateAccess::sprDifficulty(*s)), names[size_t(d.difficulty)]);
    EXPECT_EQ(StoryMenuStateAccess::sprDifficulty(*s)->offset->x, d.offsetX);
  }
  // Twelve steps, enough for the difficulty picture to drop to its place and become opaque after
  // the last change.
  run(0.1);
  EXPECT_DOUBLE_EQ(StoryMenuStateAccess::sprDifficulty(*s)->y, StoryMenuStateAccess::leftArrow(*s)->y + 15);
  EXPECT_DOUBLE_EQ(StoryMenuStateAccess::sprDifficulty(*s)->alpha, 1);
}

TEST_F(StoryMenuTest, AWeekPastTheUnlockListOrFalseInItIsLockedAndCannotStart) {
  // Week 1 is locked in both lists, once because the list is too short and once by its false. The
  // third entry belongs to no week and must not add a lock.
  for (const std::vector<bool>& unlocked : {std::vector<bool>{true}, std::vector<bool>{true, false, true}}) {
    SCOPED_TRACE(unlocked.size());
    // Set before the menu opens, since the locks are made with it.
    StoryMenuState::weekUnlocked = unlocked;
    StoryMenuState* s = opened();
    ASSERT_TRUE(s);
    ASSERT_EQ(StoryMenuStateAccess::grpLocks(*s)->members->size(), 1u);
    auto* lock = dynamic_cast<gx::GxSprite*>(StoryMenuStateAccess::grpLocks(*s)->members->front().get());
    // The lock carries the number of the week it belongs to.
    EXPECT_EQ(lock->ID, 1);
    EXPECT_DOUBLE_EQ(lock->x, item(*s, 1).x + item(*s, 1).get_width() + 10);
    tap(DOWN);
    run(1);  // a lock follows its title one update late; settled, they agree
    EXPECT_DOUBLE_EQ(item(*s, 1).alpha, 0.6);
    EXPECT_FALSE(StoryMenuStateAccess::difficultySelectors(*s)->visible);
    EXPECT_NEAR(lock->y, item(*s, 1).y, 1e-6);
    // Counted after the move, so the sound of moving is not mistaken for one made by ENTER.
    const size_t plays = audio->plays().size();
    tap(ENTER);
    EXPECT_FALSE(StoryMenuStateAccess::selectedWeek(*s));
    EXPECT_FALSE(StoryMenuStateAccess::stopspamming(*s));
    EXPECT_EQ(audio->plays().size(), plays);  // silently
    tap(RIGHT);  // the difficulty still changes
    EXPECT_EQ(StoryMenuStateAccess::curDifficulty(*s), 2);
  }
}

TEST_F(StoryMenuTest, AcceptTwiceEntersThePlayStateOnceAndIgnoresBack) {
  // A leftover score, to show that starting a week clears it.
  game::songTallies().campaignScore = 7;
  StoryMenuState* s = opened();
  ASSERT_TRUE(s);
  tap(DOWN);
  tap(RIGHT);
  tap(ENTER);
  EXPECT_TRUE(StoryMenuStateAccess::selectedWeek(*s));
  EXPECT_EQ(anim(slot(*s, 1)), "bfConfirm");
  EXPECT_TRUE(MenuItemAccess::isFlashing(item(*s, 1)));
  // The menu is still waiting to switch here, so the keys that follow reach it after the choice
  // was made.
  run(0.3);
  tap(ENTER);
  for (int32_t key : {ESCAPE, UP, DOWN, LEFT, RIGHT}) tap(key);
  EXPECT_FALSE(StoryMenuStateAccess::movedBack(*s));
  EXPECT_EQ(StoryMenuStateAccess::curWeek(*s), 1);
  EXPECT_EQ(StoryMenuStateAccess::curDifficulty(*s), 2);
  EXPECT_EQ(playsOf("confirmMenu"), 1u);
  EXPECT_EQ(playsOf("cancelMenu") + playsOf("scrollMenu"), 1u);  // the one move to week 1
  // The choice starts the play state after a delay, so the test waits up to 5 seconds.
  ASSERT_TRUE(stepUntil([&] { return current<game::PlayState>() != nullptr; }, 5));
  EXPECT_EQ(game::songSetup().storyPlaylist, (std::vector<std::string>{"Rarezivud", "Conflict", "Dorizezoziduz"}));
  EXPECT_TRUE(game::songSetup().isStoryMode);
  EXPECT_EQ(game::songSetup().storyDifficulty, 2);
  EXPECT_EQ(game::songSetup().storyWeek, 1);
  const game::SongTallies& tallies = game::songTallies();
  EXPECT_EQ(tallies.campaignScore, 0);
  EXPECT_EQ(tallies.sicks + tallies.goods + tallies.bads + tallies.shits, 0);
  EXPECT_EQ(game::Paths::get_currentLevel(), std::optional<std::string>("week1"));
  game::PlayState* play = current<game::PlayState>();
  // Runs on long enough for a second start, had the second ENTER caused one, to replace the play
  // state. The same object must still be current.
  run(1.5);
  EXPECT_EQ(current<game::PlayState>(), play);
}

TEST_F(StoryMenuTest, AChartThatDoesNotLoadLeavesTheMenuUsable) {
  StoryMenuState* s = opened();
  ASSERT_TRUE(s);
  // Changed once the menu is open, so the failure comes from loading the chart on ENTER and not
  // from building the menu.
  StoryMenuStateAccess::weekData(*s)[0] = {"No Such Song"};
  lines.clear();
  tap(ENTER);
  // A failed load leaves nothing of the choice behind: no confirm sound, no selected week and no
  // block on further input.
  EXPECT_EQ(playsOf("confirmMenu"), 0u);
  EXPECT_FALSE(StoryMenuStateAccess::selectedWeek(*s));
  EXPECT_FALSE(StoryMenuStateAccess::stopspamming(*s));
  ASSERT_TRUE(StoryMenuStateAccess::errorText(*s));
  // The song and difficulty on the screen; the file and the reason in the one line.
  EXPECT_EQ(StoryMenuStateAccess::errorText(*s)->text, "Cannot play No Such Song (NORMAL): not found");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("Cannot start the week: Cannot load chart ") != std::string::npos &&
                                   l.find("no-such-song.json: not found") != std::string::npos;
                          }),
            1);
  // Going back works at once, so the failed start did not lock the keys.
  tap(ESCAPE);
  EXPECT_TRUE(StoryMenuStateAccess::movedBack(*s));
  EXPECT_TRUE(stepUntil([&] { return current<game::MainMenuState>() != nullptr; }));
}

TEST_F(StoryMenuTest, OneDpadPressMovesTheDifficultyOneStep) {
  StoryMenuState* s = opened();
  ASSERT_TRUE(s);
  const int32_t pad = os().addController(std::string("XInput Controller"));
  // Hands the queued controller events to the game's input by hand. Each change of a button has to
  // be pumped before the step that should see it.
  auto pump = [&] {
    std::vector<platform::ControllerEvent> events;
    os().pollControllers(events);
    for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
  };
  // Pumped once with no button queued, so the new pad is dealt with before its first press.
  pump();
  constexpr int32_t DPAD_RIGHT = 14, DPAD_LEFT = 13;
  // Each button is held for one step and released for one. If a press counted twice, the
  // difficulty would go from 1 to 0 on the right press and end on 2 after the left ones, not on 0.
  for (int32_t button : {DPAD_RIGHT, DPAD_LEFT, DPAD_LEFT}) {
    os().queueControllerButton(pad, button, true);
    pump();
    step();
    os().queueControllerButton(pad, button, false);
    pump();
    step();
  }
  // normal -> hard -> normal -> easy
  EXPECT_EQ(StoryMenuStateAccess::curDifficulty(*s), 0);
}

// A later song of the week that did not load brings the player back here,
// where the next menu tells which one and why, once.
TEST_F(StoryMenuTest, ALaterSongThatDidNotLoadIsToldOnTheMenu) {
  // The message takes its HARD from here, not from the menu, which opens on normal.
  game::songSetup().storyDifficulty = 2;
  // Both statics are filled before the menu is made, as it reads them while opening.
  StoryMenuState::failedSong = "Fresh";
  StoryMenuState::failedLoad = "Cannot load chart assets/data/fresh/fresh-hard.json: 60001 sections, past the 10000";
  StoryMenuState* s = opened();
  ASSERT_TRUE(s);
  ASSERT_TRUE(StoryMenuStateAccess::errorText(*s));
  // Only the reason after the file's path is shown; the path itself is cut from the text.
  EXPECT_EQ(StoryMenuStateAccess::errorText(*s)->text, "Cannot play Fresh (HARD): 60001 sections, past the 10000");
  // Emptied once told, so the next menu opened does not repeat the message.
  EXPECT_TRUE(StoryMenuState::failedSong.empty());
  EXPECT_TRUE(StoryMenuState::failedLoad.empty());
}

}  // namespace

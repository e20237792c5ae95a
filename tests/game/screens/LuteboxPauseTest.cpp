// The rare alternative pause screen: opened by the play state on its one
// pause in a thousand, the two buttons' frames, the flip and the two exits.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "game/data/Song.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadingState.h"
#include "game/screens/LuteboxPause.h"
#include "game/screens/MainMenuState.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/LuteboxPauseAccess.h"

using gametest::LuteboxPauseAccess;

namespace gametest {
namespace {

using game::LuteboxPause;
using game::PlayState;

// Drives the pause screen with key presses and reads its choice back from a private flag and from
// the frames of its two buttons, where 1 marks the chosen one and 0 the other. One test gets there
// through a running play state with a prepared random seed; the others open the screen directly.
// Each test begins with a song in the shared setup, placed there before the test body runs.
constexpr int32_t LUTEBOX_LEFT = gx::GxKey::LEFT, LUTEBOX_RIGHT = gx::GxKey::RIGHT, LUTEBOX_ENTER = gx::GxKey::ENTER;

// Gives -1 for a button without an animation, so that it cannot pass for frame 0 or 1.
int32_t frameOf(const gx::GxSprite& button) {
  rt::Ref<gx::GxAnimation> anim = button.animation ? button.animation->get_curAnim() : nullptr;
  return anim ? anim->curFrame : -1;
}

// A seed whose first draw falls inside the 0.1 % chance of the rare pause.
int32_t rareSeed() {
  // A generator of its own keeps the search from drawing on the game's.
  rt::Ref<gx::GxRandom> r = rt::New<gx::GxRandom>();
  for (int32_t seed = 1;; ++seed) {
    r->set_currentSeed(seed);
    // The range is 100 wide, so a draw below 0.1 comes up about once in a thousand seeds. Seeding
    // again before each draw makes it the first one, which the game's generator repeats from the
    // same seed.
    if (r->float_(0, 100) < 0.1) return seed;
  }
}

class LuteboxPauseTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    game::songSetup().setSong(game::Song::loadFromJson("bopeebo", "bopeebo"));
  }
  LuteboxPause* opened() { return enter(rt::New<LuteboxPause>()); }
};

TEST_F(LuteboxPauseTest, TheRarePauseOfASongOpensIt) {
  rt::Ref<gx::GxState> next = game::LoadingState::getNextState(rt::New<PlayState>());
  ASSERT_TRUE(enter(rt::Ref<PlayState>(dynamic_cast<PlayState*>(next.get()))));
  ASSERT_TRUE(stepUntil([&] { return ClockIn::startedCountdown(*current<PlayState>()); }, 5));
  // Seeded just before the tap: a draw made in between would use up the rare value.
  gx::GxG::random->set_currentSeed(rareSeed());
  tap(LUTEBOX_ENTER);
  ASSERT_TRUE(stepUntil([&] { return current<LuteboxPause>() != nullptr; }, 5));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("LUTEBOX MAN EASTER EGG") != std::string::npos; }));
}

TEST_F(LuteboxPauseTest, OpensWithReplayChosenAndEachFrameFlipsOnce) {
  LuteboxPause* pause = opened();
  ASSERT_TRUE(pause);
  EXPECT_TRUE(LuteboxPauseAccess::replaySelect(*pause));
  EXPECT_EQ(frameOf(*LuteboxPauseAccess::replayButton(*pause)), 1);
  EXPECT_EQ(frameOf(*LuteboxPauseAccess::cancelButton(*pause)), 0);
  tap(LUTEBOX_LEFT);
  EXPECT_FALSE(LuteboxPauseAccess::replaySelect(*pause));
  EXPECT_EQ(frameOf(*LuteboxPauseAccess::replayButton(*pause)), 0);
  EXPECT_EQ(frameOf(*LuteboxPauseAccess::cancelButton(*pause)), 1);
  // Left and right in one frame: one flip.
  key(true, LUTEBOX_LEFT);
  // Both keys go down before the step. Two flips would cancel out and leave replay unchosen, so
  // the checks below tell one flip from two.
  key(true, LUTEBOX_RIGHT);
  step();
  key(false, LUTEBOX_LEFT);
  key(false, LUTEBOX_RIGHT);
  step();
  EXPECT_TRUE(LuteboxPauseAccess::replaySelect(*pause));
  EXPECT_EQ(frameOf(*LuteboxPauseAccess::replayButton(*pause)), 1);
  EXPECT_EQ(frameOf(*LuteboxPauseAccess::cancelButton(*pause)), 0);
  // The buttons never move on by themselves.
  run(1);
  EXPECT_EQ(frameOf(*LuteboxPauseAccess::replayButton(*pause)), 1);
}

TEST_F(LuteboxPauseTest, AcceptReplaysTheSongOrGoesToTheMainMenu) {
  for (bool replay : {true, false}) {
    SCOPED_TRACE(replay);
    LuteboxPause* pause = opened();
    ASSERT_TRUE(pause);
    // Replay is chosen on opening, so one flip is enough to reach cancel.
    if (!replay) tap(LUTEBOX_RIGHT);
    press(LUTEBOX_ENTER);
    if (replay) {
      EXPECT_TRUE(dynamic_cast<PlayState*>(requested()));
    } else {
      EXPECT_TRUE(dynamic_cast<game::MainMenuState*>(requested()));
    }
    step();
  }
}

}  // namespace
}  // namespace gametest

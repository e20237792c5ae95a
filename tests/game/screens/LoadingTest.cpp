// The loading helper on the way into and out of the play state, and the
// multi-callback that joins the loading screen's completions.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Paths.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MultiCallback.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/LoadingStateAccess.h"
#include "tests/game/screens/access/MultiCallbackAccess.h"

using gxtest::GameBaseAccess;

using gametest::LoadingStateAccess;
using gametest::MultiCallbackAccess;

namespace {

using game::LoadingState;
using game::MultiCallback;

// Checks the step between two screens: the static helper that picks the next state and sets the
// asset level from the stored week, and the joiner that turns several loads into one completion
// call. The helper tests set the shared song setup and the global sound first and then read back
// the level and the music. The joiner tests fire its parts by hand, and the last test steps a
// loading screen until the game has moved on to the target. Trace output gathers in lines, which a
// test clears when earlier output would disturb it.
class LoadingTest : public gametest::ScreensTest {};

TEST_F(LoadingTest, NextStateIsTheTargetWithTheWeeksLibrary) {
  auto target = rt::New<gx::GxState>();
  // Week 3 comes first, so the pass for week 0 also shows that an earlier level is replaced.
  for (int32_t week : {3, 0}) {
    game::songSetup().storyWeek = week;
    lines.clear();
    EXPECT_EQ(LoadingState::getNextState(target).get(), target.get());
    EXPECT_EQ(game::Paths::get_currentLevel(), "week" + std::to_string(week));
    // "week0" names no library: lookups fall through to "shared" quietly.
    if (week == 0) {
      EXPECT_EQ(game::Paths::image("menuBG"), "assets/images/menuBG.png");
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST_F(LoadingTest, StopMusicStopsItAndOtherwiseItPlaysOn) {
  gx::GxG::sound->playMusic(rt::Value(game::Paths::music("freakyMenu")));
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  ASSERT_TRUE(music->get_playing());
  LoadingState::getNextState(rt::New<gx::GxState>());
  EXPECT_TRUE(music->get_playing());
  LoadingState::getNextState(rt::New<gx::GxState>(), true);
  EXPECT_FALSE(music->get_playing());
  // Without a music track only the level is set.
  gx::GxG::sound->music = nullptr;
  game::songSetup().storyWeek = 5;
  LoadingState::getNextState(rt::New<gx::GxState>(), true);
  EXPECT_EQ(game::Paths::get_currentLevel(), "week5");
  gx::GxG::sound->music = music;
}

TEST_F(LoadingTest, MissingLibraryIsRaised) {
  auto loading = rt::New<LoadingState>(rt::New<gx::GxState>());
  // The state is never entered here, so its joiner is supplied by hand.
  LoadingStateAccess::callbacks(*loading) = rt::New<MultiCallback>();
  try {
    loading->checkLibrary("nowhere");
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.value().toString(), "Missing library: nowhere");
  }
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "LoadingState:95: false") != lines.end());
}

TEST_F(LoadingTest, ThreePartsCallBackOnceInEveryOrder) {
  std::vector<int> order = {0, 1, 2};
  // The order starts sorted, which next_permutation needs to go through all six orders before it
  // returns false.
  do {
    int calledBack = 0;
    auto joined = rt::New<MultiCallback>(rt::fn([&](rt::Args) -> rt::Value {
      ++calledBack;
      return {};
    }));
    // A braced list is evaluated from left to right, so the parts get the indexes 0, 1 and 2 in
    // the order a, b, c.
    std::vector<rt::Ref<rt::Function>> parts = {joined->add("a"), joined->add("b"), joined->add("c")};
    std::vector<std::string> expected;
    for (int i : order) {
      EXPECT_EQ(calledBack, 0);
      parts[size_t(i)]->call({});
      // Fired ids are listed in the order of firing: for 2, 0, 1 that is 2:c, 0:a, 1:b.
      expected.push_back(std::to_string(i) + ":" + std::string(1, char('a' + i)));
    }
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(joined->getFired(), expected);
    EXPECT_TRUE(joined->getUnfired().empty());
    EXPECT_EQ(MultiCallbackAccess::numRemaining(*joined), 0);
    // Firing again changes nothing.
    parts[0]->call({});
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(joined->getFired(), expected);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(LoadingTest, PartIdsLogsAndALatePart) {
  int calledBack = 0;
  // Made without an id of its own, this joiner traces nothing, not even for the repeated call
  // below.
  auto quiet = rt::New<MultiCallback>(rt::fn([&](rt::Args) -> rt::Value {
    ++calledBack;
    return {};
  }));
  rt::Ref<rt::Function> untitled = quiet->add();
  EXPECT_EQ(quiet->getUnfired(), (std::vector<std::string>{"0:untitled"}));
  untitled->call({});
  untitled->call({});
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(calledBack, 1);
  // A part added after completion calls back again when it fires.
  quiet->add("late")->call({});
  EXPECT_EQ(calledBack, 2);
  EXPECT_EQ(quiet->getFired(), (std::vector<std::string>{"0:untitled", "1:late"}));

  // No callback but an id: completion is still traced, with nothing to call.
  auto logged = rt::New<MultiCallback>(nullptr, std::string("songs"));
  rt::Ref<rt::Function> part = logged->add("intro");
  part->call({});
  part->call({});
  EXPECT_EQ(lines, (std::vector<std::string>{"LoadingState:305: songs: fired 0:intro, 0 remaining",
                                             "LoadingState:305: songs: all callbacks fired",
                                             "LoadingState:305: songs: already fired 0:intro"}));
  // A part kept beyond its joiner does nothing.
  rt::Ref<rt::Function> orphan;
  {
    auto gone = rt::New<MultiCallback>(rt::fn([&](rt::Args) -> rt::Value {
      ++calledBack;
      return {};
    }));
    // The block ends the joiner's life but not the part's. If the part kept the joiner alive, the
    // call below would raise the count to 3.
    orphan = gone->add();
  }
  orphan->call({});
  EXPECT_EQ(calledBack, 2);
}

TEST_F(LoadingTest, TheLoadingScreenSwitchesWhenEveryLoadHasFired) {
  game::songSetup().setSong(chartOf("Tutorial"));
  game::songSetup().storyWeek = 0;
  for (const char* library : {"songs", "shared", "tutorial"})
    platform::Assets::setLibraryPath(library, std::string("manifest/") + library + ".json");
  auto target = rt::New<gx::GxState>();
  auto loading = enter(rt::New<LoadingState>(target));
  ASSERT_TRUE(loading);
  // Compares addresses, so the state reached must be the very target that was handed in.
  ASSERT_TRUE(stepUntil([&] { return GameBaseAccess::_state(*game).get() == target.get(); }, 5));
  // Not before the fade-in and the shortest stay.
  EXPECT_GE(game->ticks, 1500);
  // The paths are set through static calls and could otherwise still be there for later tests.
  platform::Assets::clearLibraryPaths();
}

}  // namespace

// The outdated-version notice (built, though nothing opens it) and the portal
// glue, which never logs in and opens no connection.
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/render/GxText.h"
#include "game/screens/Boot.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OutdatedSubState.h"
#include "game/screens/PXio.h"
#include "runtime/Reflect.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/OutdatedSubStateAccess.h"

using gametest::OutdatedSubStateAccess;

namespace {

using game::OutdatedSubState;
using game::PXio;

class OutdatedTest : public gametest::ScreensTest {
 protected:
  OutdatedSubState* notice() { return enter(rt::New<OutdatedSubState>()); }
  // Picks the screen's members by their dynamic type and keeps their order, so tests can reach
  // parts of the screen that have no accessor. An empty result means that none matched.
  template <class T>
  std::vector<T*> membersOf(OutdatedSubState& s) {
    std::vector<T*> found;
    for (const auto& m : *s.members)
      if (auto* t = dynamic_cast<T*>(m.get())) found.push_back(t);
    return found;
  }
  // The second sprite in member order, so adding or moving sprites in the screen changes what this
  // returns. With fewer than two, at() throws and the test fails instead of reading past the end.
  gx::GxSprite* logo(OutdatedSubState& s) { return membersOf<gx::GxSprite>(s).at(1); }
};

TEST_F(OutdatedTest, TheTextIsTheNoticeWithBothVersions) {
  // Both statics are set before the screen is made, so that its text can be built from them.
  OutdatedSubState::needVer = "2.0.1";
  OutdatedSubState::currChanges = "-faster notes";
  OutdatedSubState* s = notice();
  ASSERT_NE(s, nullptr);
  const std::vector<gx::GxText*> texts = membersOf<gx::GxText>(*s);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text,
            "Your Tolva Engine is outdated!\nYou are on 1.5.4\nwhile the most recent version is 2.0.1.\n\n"
            "What's new:\n\n-faster notes\n& more changes and bugfixes in the full changelog\n\n"
            "Press Space to view the full changelog and update\nor ESCAPE to ignore this");
  EXPECT_EQ(texts[0]->get_size(), 32);
  EXPECT_EQ(texts[0]->borderSize, 3);
  // The start values by name.
  game::resetScreens();
  // resetScreens has to undo the two values set above. Reading them by class and field name also
  // checks that both are registered for reflection.
  EXPECT_EQ(rt::getStatic(rt::resolveClass("game.screens.OutdatedSubState"), "needVer").toString(), "IDFK LOL");
  EXPECT_EQ(rt::getStatic(rt::resolveClass("game.screens.OutdatedSubState"), "currChanges").toString(), "dk");
}

TEST_F(OutdatedTest, TheLogoSwingsBetweenTheTwoAnglesAndTheColoursWrap) {
  OutdatedSubState* s = notice();
  gx::GxSprite* l = logo(*s);
  EXPECT_EQ(OutdatedSubStateAccess::colorRotation(*s), 1);
  EXPECT_DOUBLE_EQ(l->alpha, 0.8);
  std::vector<int32_t> rotations;
  std::vector<double> angles;
  // Mid-way through each 2-s swing: t = 1, 3, 5, ...
  run(1);
  angles.push_back(l->angle);
  for (int tick = 1; tick <= 5; ++tick) {
    run(2);
    rotations.push_back(OutdatedSubStateAccess::colorRotation(*s));
    angles.push_back(l->angle);
  }
  // The rotation starts at 1 and moves by one per swing, so five swings give 2, 3, then 0 after
  // the wrap, 1 and 2.
  EXPECT_EQ(rotations, (std::vector<int32_t>{2, 3, 0, 1, 2}));
  // Neighbouring samples must differ in sign, which proves the swing without fixing its exact
  // angles.
  for (size_t i = 1; i < angles.size(); ++i) EXPECT_NE(angles[i] > 0, angles[i - 1] > 0) << i;
}

TEST_F(OutdatedTest, SpaceOpensTheChangelogAndEscapeLeaves) {
  std::vector<std::string> opened;
  // The launcher records the address and reports success, so no browser is started.
  app->urlOpener().setLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  OutdatedSubState::needVer = "2.0.1";
  OutdatedSubState* s = notice();
  tap(gx::GxKey::SPACE);
  EXPECT_TRUE(opened.empty());  // no base address: nothing opens
  OutdatedSubState::changelogURL = "example.org/changes/";
  tap(gx::GxKey::SPACE);
  EXPECT_EQ(opened, std::vector<std::string>{"http://example.org/changes/2.0.1"});
  EXPECT_FALSE(OutdatedSubState::leftState);
  tap(gx::GxKey::ESCAPE);
  EXPECT_TRUE(OutdatedSubState::leftState);
  ASSERT_TRUE(stepUntil([&] { return current<game::MainMenuState>() != nullptr; }, 3));
  (void)s;
}

TEST_F(OutdatedTest, ThePortalNeverLogsIn) {
  EXPECT_FALSE(PXio::isLoggedIn);
  rt::Ref<PXio> px = rt::New<PXio>(std::string("app"), std::string("key"), std::string());
  // The login handler is called directly, and even then the flag has to stay false.
  px->onPXLogin();
  PXio::postScore(1000, "Bopeebo");
  PXio::unlockMedal(60960);
  EXPECT_FALSE(PXio::isLoggedIn);
  EXPECT_FALSE(rt::getStatic(rt::resolveClass("game.screens.PXio"), "isLoggedIn").asBool());
  lines.clear();
  PXio::logEvent("x");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(": should have logged: x"), std::string::npos);
  lines.clear();
  PXio::noLogin("");
  EXPECT_NE(lines.at(0).find("INIT NOLOGIN"), std::string::npos);
  // rfind with position 0 can match at the start alone, so this checks that the version begins
  // with "v".
  EXPECT_EQ(PXio::GAME_VER.rfind("v", 0), 0u);
  EXPECT_FALSE(PXio::gotOnlineVer);
  bool fired = false;
  // The listener has to be added before the fetch, and fired is read straight after it with no
  // step between, so the signal must go out within the call.
  PXio::pxScoresLoaded->add(rt::fn([&](rt::Args) -> rt::Value {
    fired = true;
    return {};
  }));
  px->onPXScoresFetch();
  EXPECT_TRUE(PXio::scoreboardsLoaded);
  EXPECT_TRUE(fired);
}

}  // namespace

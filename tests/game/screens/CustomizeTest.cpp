// The gameplay customisation screen: the first visit's default place, the
// drag and the drop in the sprite's own camera, R, the strum line and its
// arrows with downscroll, the beat's zoom and its easing, and the way back.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "game/data/Conductor.h"
#include "game/screens/GameplayCustomizeState.h"
#include "tests/game/screens/OptionsFixture.h"
#include "tests/game/screens/access/GameplayCustomizeStateAccess.h"
#include "tests/game/screens/access/OptionsMenuAccess.h"

using gametest::GameplayCustomizeStateAccess;
using gametest::OptionsMenuAccess;

namespace gametest {
namespace {

using game::GameplayCustomizeState;
using gx::GxKey;

// Each test enters the screen through customize(), which keeps the pointer in `screen`. Settings
// and bindings go through the save the fixture provides, so a test that needs a setting has to
// write it before it enters.
class CustomizeTest : public OptionsTest {
 protected:
  GameplayCustomizeState* customize() {
    screen = enter(rt::New<GameplayCustomizeState>());
    return screen;
  }
  // The pointer from (x0, y0) to (x1, y1) in small moves, one step each.
  void glide(double x0, double y0, double x1, double y1, int moves = 20) {
    // The count starts at 1, so the start point itself is not sent and the last move lands on (x1,
    // y1): from 0 to 100 in 20 moves the stops are 5, 10 and so on to 100. Each move gets its own
    // step, so the screen sees a path and not one jump.
    for (int i = 1; i <= moves; ++i) {
      mouse(x0 + (x1 - x0) * i / moves, y0 + (y1 - y0) * i / moves);
      step();
    }
  }
  double saved(const char* key) { return bindSave().get(key).asNumber(); }

  GameplayCustomizeState* screen = nullptr;
};

TEST_F(CustomizeTest, AFirstVisitWritesTheDefaultPlace) {
  GameplayCustomizeState* s = customize();
  ASSERT_TRUE(s);
  EXPECT_EQ(GameplayCustomizeStateAccess::defaultX(*s), 569);
  EXPECT_EQ(GameplayCustomizeStateAccess::defaultY(*s), 310);
  // The default has to reach the save as well as the fields, since the later tests read a moved
  // place from the same two keys.
  EXPECT_EQ(saved("changedHitX"), 569);
  EXPECT_EQ(saved("changedHitY"), 310);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->x, 569);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->y, 310);
  EXPECT_TRUE(gx::GxG::mouse->visible);
  EXPECT_EQ(calls.back(), "presence Customizing Gameplay");
  EXPECT_EQ(game::Conductor::bpm, 102);
}

// Follows one sprite through press, drag, release, a release elsewhere and R. The parts depend on
// each other: each starts from the place and the flag the one before left.
TEST_F(CustomizeTest, ADragKeepsTheBottomCentreUnderThePointerAndADropOverItStoresThePlace) {
  GameplayCustomizeState* s = customize();
  const auto& sick = GameplayCustomizeStateAccess::sick(*s);
  const double w = sick->get_width(), h = sick->get_height();
  // One pixel above the bottom edge, so the press lands inside the sprite. While held, the bottom
  // edge goes to the pointer itself, hence `200 - h` below without that pixel.
  const double grabX = 569 + w * 0.5, grabY = 310 + h - 1;
  mouse(grabX, grabY);
  step();
  mouse(grabX, grabY, 1);
  step();
  glide(grabX, grabY, 300, 200);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->x, 300 - w * 0.5);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->y, 200 - h);
  // Down and to the side as well: the sprite stays held until the release.
  glide(300, 200, 700, 600);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->x, 700 - w * 0.5);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->y, 600 - h);
  // The flag is still unset after two long glides: the place is stored on the release, not during
  // the drag.
  EXPECT_FALSE(bindSave().get("changedHit").asBool());
  mouse(700, 600, -1);
  step();
  EXPECT_TRUE(bindSave().get("changedHit").asBool());
  EXPECT_EQ(saved("changedHitX"), 700 - w * 0.5);
  EXPECT_EQ(saved("changedHitY"), 600 - h);
  glide(700, 600, 720, 620, 2);  // no button: it stays
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->x, 700 - w * 0.5);
  // A release away from the sprite stores nothing.
  setSetting("changedHit", rt::Value(false));
  // The flag was just cleared, so a store by this click would show as true. The pointer gets a
  // step at the new place before the button goes down.
  mouse(1000, 50);
  step();
  mouse(1000, 50, 1);
  step();
  mouse(1000, 50, -1);
  step();
  EXPECT_EQ(bindSave().get("changedHit"), rt::Value(false));
  // R puts it back; the flag says it is not moved.
  tap(GxKey::R);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->x, 569);
  EXPECT_EQ(GameplayCustomizeStateAccess::sick(*s)->y, 310);
  EXPECT_EQ(saved("changedHitX"), 569);
  EXPECT_EQ(bindSave().get("changedHit"), rt::Value(false));
}

TEST_F(CustomizeTest, WithDownscrollTheArrowsStandOnTheLowStrumLine) {
  setSetting("downscroll", rt::Value(true));
  setSetting("strumline", rt::Value(50));
  GameplayCustomizeState* s = customize();
  EXPECT_EQ(GameplayCustomizeStateAccess::strumLine(*s)->y, 555);
  ASSERT_EQ(GameplayCustomizeStateAccess::strumLineNotes(*s)->length, 8);
  ASSERT_EQ(GameplayCustomizeStateAccess::playerStrums(*s)->length, 4);
  for (int32_t i = 0; i < 8; ++i) {
    gx::GxSprite* arrow = GameplayCustomizeStateAccess::strumLineNotes(*s)->memberAt(i);
    EXPECT_EQ(arrow->y, 555) << i;
    // The first four arrows start at 50 and the other four 640 further right, 112 apart: arrow 3
    // stands at 386 and arrow 5 at 50 + 112 + 640 = 802.
    EXPECT_EQ(arrow->x, 50 + 112 * (i % 4) + (i < 4 ? 0 : 640)) << i;
    EXPECT_EQ(arrow->ID, i % 4);
  }
  // Compares pointers: the player's group holds the same arrows as the second half of the full
  // group, not copies.
  EXPECT_EQ(GameplayCustomizeStateAccess::playerStrums(*s)->memberAt(0),
            GameplayCustomizeStateAccess::strumLineNotes(*s)->memberAt(4));
}

TEST_F(CustomizeTest, ABeatZoomsBothCamerasAndTheyEaseBack) {
  GameplayCustomizeState* s = customize();
  run(0.5);
  EXPECT_NEAR(gx::GxG::camera->zoom, 0.9, 1e-12);
  EXPECT_NEAR(GameplayCustomizeStateAccess::camHUD(*s)->zoom, 1, 1e-12);
  lines.clear();
  // Just past one beat length, so the next step crosses exactly one beat. The lines were cleared
  // first, so the count covers that step alone.
  game::Conductor::songPosition = game::Conductor::crochet + 1;
  step();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(": beat"); }), 1);
  // The beat's 0.015 is added and eased by 0.95 in the same update, giving 0.91425; the next step
  // leaves 0.9135375. The other camera goes 1.0095, then 1.009025.
  EXPECT_NEAR(gx::GxG::camera->zoom, 0.9 + 0.015 * 0.95, 1e-12);
  EXPECT_NEAR(GameplayCustomizeStateAccess::camHUD(*s)->zoom, 1 + 0.01 * 0.95, 1e-12);
  step();
  EXPECT_NEAR(gx::GxG::camera->zoom, 0.9 + 0.015 * 0.95 * 0.95, 1e-12);
  EXPECT_NEAR(GameplayCustomizeStateAccess::camHUD(*s)->zoom, 1 + 0.01 * 0.95 * 0.95, 1e-12);
}

TEST_F(CustomizeTest, BackHidesTheCursorAndSwitchesToANewOptionsScreen) {
  customize();
  tap(GxKey::ESCAPE);
  EXPECT_FALSE(gx::GxG::mouse->visible);
  ASSERT_TRUE(stepUntil([&] { return current<game::OptionsMenu>() != nullptr; }, 3));
  EXPECT_FALSE(OptionsMenuAccess::isCat(*current<game::OptionsMenu>()));
}

}  // namespace
}  // namespace gametest

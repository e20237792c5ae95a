#pragma once
// The options screens' tests: the front screens' fixture at the game's 120
// updates a second, a fresh save slot with the start-up defaults, the save
// file's writes counted (and still made), keys held across steps, a
// scripted pad and mouse, and the file as the next run would read it.
#include <string>

#include "engine/input/GxKey.h"
#include "game/screens/OptionsMenu.h"
#include "tests/game/screens/ScreensFixture.h"

namespace gametest {

class OptionsTest : public ScreensTest {
 protected:
  OptionsTest() { updateRate = 120; }
  void SetUp() override;

  // A new options screen, created.
  game::OptionsMenu* options();
  // Into the category at index (from the category list).
  void openCategory(int32_t index);
  // Down to the row at index of the open category (from its first row).
  void selectRow(int32_t index);
  // Steps with the key held.
  void hold(int32_t code, int steps);
  // A scripted pad, plugged in and seen by the pad manager; a button tap.
  int32_t plugPad();
  void padTap(int32_t device, int32_t button);
  // The mouse at (x, y) of the game, moved, pressed or released.
  void mouse(double x, double y, int button = 0);
  // The save file's data as the next run reads it (null when there is none).
  rt::Ref<rt::Record> onDisk();
  // The texts of the screen's rows, in order.
  static std::vector<std::string> rowTexts(game::OptionsMenu& menu);

  int writes = 0;  // save files written
};

}  // namespace gametest

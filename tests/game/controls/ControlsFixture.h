#pragma once
// The controls' tests: the game data fixture with a game object whose input
// managers listen on the stage, the game's save slot bound, keys sent as
// stage events, pads scripted on the headless backend, and frames advanced
// by hand (the actions cache their answers per tick).
#include <string>
#include <vector>

#include "engine/input/GxKey.h"
#include "engine/input/GxInputStatus.h"
#include "game/data/Controls.h"
#include "tests/game/data/DataFixture.h"

namespace gametest {

class ControlsTest : public DataTest {
 protected:
  using S = gx::GxInputStatus;
  using Key = gx::GxKey;

  void SetUp() override;

  void key(bool down, int32_t code);
  // One frame: the game's update step (input first), then a new tick.
  void frame();
  // Plugs a scripted controller and delivers its event.
  int32_t plug(const std::string& name = "XInput Controller");
  void unplug(int32_t device);
  // An action's bindings: "K<code>" for a key, "G<pad>:<button>" for a pad.
  static std::vector<std::string> bindings(const gx::GxAction& action);
  // Every binding name key of the save, as written.
  std::vector<std::string> savedNames();

  int flushes = 0;  // file writes the save slot began
};

}  // namespace gametest

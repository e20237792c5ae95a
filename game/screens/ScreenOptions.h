#pragma once
// The rows of the options screen that leave it: the key binding menu (a
// sub-state over the screen), the gameplay customisation screen and the
// replay list (state switches; both come back to a new options screen), and
// the offset test, a song that no category offers. Their presses answer
// false: their texts never change.
#include <string>

#include "game/data/Controls.h"
#include "game/screens/Option.h"

namespace game {

class DFJKOption : public Option {
  GX_CLASS(DFJKOption, Option)
 public:
  void construct(rt::Ref<Controls> controls0 = nullptr);
  // Opens a new `KeyBindMenu` over `OptionsMenu.instance`.
  bool press() override;
  std::string updateDisplay() override { return "Key Bindings"; }

 private:
  // Player one's controls; nothing reads them.
  rt::Ref<Controls> controls;
};

class CustomizeGameplay : public Option {
  GX_CLASS(CustomizeGameplay, Option)
 public:
  void construct(std::string description = "");
  bool press() override;
  std::string updateDisplay() override { return "Customize Gameplay"; }
};

// The replay list is reached by its registered name
// ("game.screens.LoadReplayState"): while no such class is registered a
// press writes one line and does nothing else.
class ReplayOption : public Option {
  GX_CLASS(ReplayOption, Option)
 public:
  void construct(std::string description = "");
  bool press() override;
  std::string updateDisplay() override { return "Load replays"; }
};

// Plays the tutorial's normal chart as an offset test. A chart that does
// not load is one line, and the screen stays.
class OffsetMenu : public Option {
  GX_CLASS(OffsetMenu, Option)
 public:
  void construct(std::string description = "");
  bool press() override;
  std::string updateDisplay() override { return "Time your offset"; }
};

}  // namespace game

#pragma once
// The switch rows of the options screen: each flips one setting of the save
// slot's data object (a missing one reads as off, so the first press turns
// it on) and shows the text of the new value. The rows only write the data
// object; the options screen flushes the slot at the end of every update.
//
// A few rows act on the change as well (the frame counter, its colour, the
// watermarks, a line for bot play); `AccuracyDOption` flips a number.
#include <string>

#include "game/screens/Option.h"

namespace game {

// The setting a switch row flips and its text for each value.
struct ToggleRow {
  const char* key;
  const char* onText;
  const char* offText;
};

class ToggleOption : public Option {
  GX_CLASS(ToggleOption, Option)
 public:
  void construct(std::string description = "");
  bool press() override;
  std::string updateDisplay() override;

 protected:
  // The row's setting and texts; raises "stub!" here.
  virtual const ToggleRow& row() const;
  // The switch as it stands, and the new value stored (and acted on).
  virtual bool isOn();
  virtual void store(bool on);
};

// A switch row's class: its table row, and what it does besides.
#define GAME_SWITCH_ROW(Name, ...)             \
  class Name : public ToggleOption {           \
    GX_CLASS(Name, ToggleOption)               \
   protected:                                  \
    const ToggleRow& row() const override;     \
    __VA_ARGS__                                \
  };

GAME_SWITCH_ROW(DownscrollOption)
GAME_SWITCH_ROW(GhostTapOption)
GAME_SWITCH_ROW(ResetButtonOption)
GAME_SWITCH_ROW(DistractionsAndEffectsOption)
GAME_SWITCH_ROW(CamZoomOption)
// Turning it either way leaves the counter white; the beat states colour it
// while it is on.
GAME_SWITCH_ROW(RainbowFPSOption, void store(bool on) override;)
GAME_SWITCH_ROW(AccuracyOption)
GAME_SWITCH_ROW(NPSDisplayOption)
GAME_SWITCH_ROW(SongPositionOption)
GAME_SWITCH_ROW(CpuStrums)
// Shows or hides the frame counter.
GAME_SWITCH_ROW(FPSOption, void store(bool on) override;)
GAME_SWITCH_ROW(FlashingLightsOption)
// The switch is the main object's watermarks (`Main.watermarks`); the
// setting follows it.
GAME_SWITCH_ROW(WatermarkOption, bool isOn() override; void store(bool on) override;)
GAME_SWITCH_ROW(ScoreScreen)
GAME_SWITCH_ROW(ShowInput)
GAME_SWITCH_ROW(Optimization)
// Writes "BotPlay : " and the new value.
GAME_SWITCH_ROW(BotPlay, void store(bool on) override;)

#undef GAME_SWITCH_ROW

// "accuracyMod": 0 shows "Accurate", anything else "Complex"; a press makes
// 1 into 0 and anything else (missing too) into 1.
class AccuracyDOption : public Option {
  GX_CLASS(AccuracyDOption, Option)
 public:
  void construct(std::string description = "");
  bool press() override;
  std::string updateDisplay() override;
};

}  // namespace game

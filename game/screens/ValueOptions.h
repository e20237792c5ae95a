#pragma once
// The value rows of the options screen: left and right step a number, and
// the bottom bar shows the value while the row is selected. Steps beyond a
// limit are clamped; nothing is ever reported.
#include <string>

#include "game/screens/Option.h"

namespace game {

// "scrollSpeed" in steps of 0.1 from 1 to 4. The setting keeps the sum of
// the steps (1.1 + 0.1 is 1.2000000000000002); the bar rounds it to one
// decimal.
class ScrollSpeedOption : public Option {
  GX_CLASS(ScrollSpeedOption, Option)
 public:
  void construct(std::string description = "");
  std::string getValue() override;
  bool press() override { return false; }
  std::string updateDisplay() override { return "Scroll Speed"; }
  bool left() override;
  bool right() override;

 private:
  void step(double by);
};

// The safe frames, 1 to 20: the song clock's live value, mirrored in
// "frames" as a whole number, the timing windows worked out again at once.
class Judgement : public Option {
  GX_CLASS(Judgement, Option)
 public:
  void construct(std::string description = "");
  std::string getValue() override;
  bool press() override { return true; }
  std::string updateDisplay() override { return "Safe Frames"; }
  bool left() override;
  bool right() override;

 private:
  void setFrames(int32_t frames);
};

// "fpsCap" in steps of 10, applied to the stage at once. Left from above
// 290 gives 290 and from below 60 the display's refresh rate; right stops at
// 290 only once it is reached (285 gives 295, then 290). The start-up turns a
// cap outside 60 to 285 into 120.
class FPSCapOption : public Option {
  GX_CLASS(FPSCapOption, Option)
 public:
  void construct(std::string description = "");
  std::string getValue() override;
  bool press() override { return false; }
  std::string updateDisplay() override { return "FPS Cap"; }
  bool left() override;
  bool right() override;

  // The main window's refresh rate; a display that tells none (0 or less)
  // counts as 60, so the cap never becomes 0.
  static int32_t refreshRate();

 private:
  void apply(double cap);
};

}  // namespace game

#pragma once
// The front screens' tests: the play-state fixture (engine, save, shipped
// content under its ids, a game object, a recording presence client), the
// screens' statics reset, and a glyph atlas whose frames have known sizes.
#include <string>
#include <vector>

#include "tests/game/play/PlayFixture.h"

namespace gametest {

class ScreensTest : public PlayTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The "alphabet" atlas as a fixture: the first frame is "first0000" (7 x 9);
  // "X bold" 50 x 60, "X capital" 40 x 70, "x lowercase" (20 + its place in
  // the alphabet) x 40, digits 25 x 35, "space" 12 x 10, "period" 8 x 8,
  // every other symbol 15 x 20.
  void useGlyphAtlas();
  // Runs the game loop for that many seconds in frames of the update step.
  void run(double seconds);
  // One frame of one update step.
  void step();
  double stepMs() const { return 1000.0 / updateRate; }
};

}  // namespace gametest

/*
 * Drives single GxInput objects directly, with no stage or keyboard, and checks the fields current
 * and last after press, release, update and reset. One test writes both fields by hand and applies
 * a single operation, so each transition stands alone; another fixes how the getters and hasState
 * read current; the last one chains the calls as a running game would. In the transitions listed
 * here press and release move the old current into last, while update leaves the two equal. That
 * equality lets a just state live through one update and fade at the next.
 */
#include <gtest/gtest.h>

#include "engine/input/GxInput.h"

using gx::GxInput;
using S = gx::GxInputStatus;

namespace {

// Every starting state under each operation: (current, last) afterwards.
TEST(InputState, EveryStateUnderEveryOperation) {
  struct Row {
    int32_t current, last;  // before
    const char* op;
    int32_t wantCurrent, wantLast;
  };
  // update moves a just state on only when last already equals it: JUST_PRESSED over RELEASED
  // stays JUST_PRESSED, JUST_PRESSED over JUST_PRESSED becomes PRESSED.
  const Row rows[] = {
      {S::RELEASED, S::RELEASED, "press", S::JUST_PRESSED, S::RELEASED},
      {S::RELEASED, S::RELEASED, "release", S::RELEASED, S::RELEASED},
      {S::RELEASED, S::RELEASED, "update", S::RELEASED, S::RELEASED},
      {S::JUST_PRESSED, S::RELEASED, "press", S::PRESSED, S::JUST_PRESSED},
      {S::JUST_PRESSED, S::RELEASED, "release", S::JUST_RELEASED, S::JUST_PRESSED},
      {S::JUST_PRESSED, S::RELEASED, "update", S::JUST_PRESSED, S::JUST_PRESSED},
      {S::JUST_PRESSED, S::JUST_PRESSED, "update", S::PRESSED, S::PRESSED},
      {S::PRESSED, S::PRESSED, "press", S::PRESSED, S::PRESSED},
      {S::PRESSED, S::PRESSED, "release", S::JUST_RELEASED, S::PRESSED},
      {S::PRESSED, S::PRESSED, "update", S::PRESSED, S::PRESSED},
      {S::JUST_RELEASED, S::PRESSED, "press", S::JUST_PRESSED, S::JUST_RELEASED},
      {S::JUST_RELEASED, S::PRESSED, "release", S::RELEASED, S::JUST_RELEASED},
      {S::JUST_RELEASED, S::PRESSED, "update", S::JUST_RELEASED, S::JUST_RELEASED},
      {S::JUST_RELEASED, S::JUST_RELEASED, "update", S::RELEASED, S::RELEASED},
      // Out-of-range values (by-name writes, playback): not pressed; update keeps them.
      {7, S::RELEASED, "press", S::JUST_PRESSED, 7},
      {-5, S::RELEASED, "release", S::RELEASED, -5},
      {7, 3, "update", 7, 7},
  };
  for (const Row& r : rows) {
    for (const char* op : {"press", "release", "update", "reset"}) {
      // A row runs its own operation and also reset, whose result must not depend on the starting
      // state. The std::string makes this a comparison of text; two char pointers would compare
      // addresses.
      if (std::string(op) != r.op && std::string(op) != "reset") continue;
      auto in = rt::New<GxInput>(5);
      in->current = r.current, in->last = r.last;
      std::string what = std::to_string(r.current) + "/" + std::to_string(r.last) + " " + op;
      if (std::string(op) == "reset") {
        in->reset();
        EXPECT_EQ(in->current, S::RELEASED) << what;
        EXPECT_EQ(in->last, S::RELEASED) << what;
        continue;
      }
      if (std::string(op) == "press") in->press();
      else if (std::string(op) == "release") in->release();
      else in->update();
      EXPECT_EQ(in->current, r.wantCurrent) << what;
      EXPECT_EQ(in->last, r.wantLast) << what;
      EXPECT_EQ(in->ID, 5);
    }
  }
}

TEST(InputState, GettersAndHasStateFollowCurrent) {
  auto in = rt::New<GxInput>();
  struct Row {
    int32_t current;
    bool justReleased, released, pressed, justPressed;
  };
  // A just state also counts as its lasting one, so JUST_PRESSED is pressed too, and 9 matches no
  // getter.
  const Row rows[] = {{S::JUST_RELEASED, true, true, false, false},
                      {S::RELEASED, false, true, false, false},
                      {S::PRESSED, false, false, true, false},
                      {S::JUST_PRESSED, false, false, true, true},
                      {9, false, false, false, false}};
  for (const Row& r : rows) {
    in->current = r.current;
    EXPECT_EQ(in->get_justReleased(), r.justReleased) << r.current;
    EXPECT_EQ(in->get_released(), r.released) << r.current;
    EXPECT_EQ(in->get_pressed(), r.pressed) << r.current;
    EXPECT_EQ(in->get_justPressed(), r.justPressed) << r.current;
    EXPECT_EQ(in->hasState(S::RELEASED), r.released) << r.current;
    EXPECT_EQ(in->hasState(S::PRESSED), r.pressed) << r.current;
    EXPECT_EQ(in->hasState(S::JUST_PRESSED), r.justPressed) << r.current;
    EXPECT_EQ(in->hasState(S::JUST_RELEASED), r.justReleased) << r.current;
    EXPECT_FALSE(in->hasState(3));
    EXPECT_FALSE(in->hasState(-2));
  }
}

// Traced as current/last: press gives JUST_PRESSED/RELEASED, the first update
// JUST_PRESSED/JUST_PRESSED, the second PRESSED/PRESSED. If the first update already moved on,
// code that runs after it would miss the press.
TEST(InputState, PressBetweenStepsIsSeenForExactlyOneStep) {
  auto in = rt::New<GxInput>();
  in->press();
  in->update();
  EXPECT_TRUE(in->get_justPressed());
  in->update();
  EXPECT_FALSE(in->get_justPressed());
  EXPECT_TRUE(in->get_pressed());
  in->release();
  in->update();
  EXPECT_TRUE(in->get_justReleased());
  in->update();
  EXPECT_FALSE(in->get_justReleased());
  EXPECT_TRUE(in->get_released());
}

}  // namespace

#pragma once
// What the player must be told of a failure the game went on from: a save
// or a replay that could not be written, a song script that did not load, a
// replay that cannot be read. A notice is shown for NOTICE_SECONDS of game
// screens at the top of whichever game screen is up (SaveNotice.h): one met
// just before a switch goes on showing on the screen the player lands on.
// The one who posts it writes its log line; a notice is shown once.
#include <string>
#include <vector>

namespace game {

class PlayerNotice {
 public:
  static constexpr double NOTICE_SECONDS = 5;

  struct Shown {
    std::string text;
    double left = 0;  // seconds of screen time
  };

  static void post(std::string text);
  // Runs the shown notices' time down by the screen's elapsed time, after
  // taking in the saves that failed since the last call (with their reason).
  static void advance(double elapsed);
  // The notices being shown, oldest first.
  static const std::vector<Shown>& shown();
  // Nothing shown, the failed saves so far counted as told (tests).
  static void resetForTests();

  // The save notice's text for a reason of the store.
  static std::string saveFailureText(const std::string& reason);
};

}  // namespace game

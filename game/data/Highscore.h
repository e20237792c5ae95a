#pragma once
// The player's best score and best combo rank for every song and difficulty,
// and the best score of every story week, in two string-keyed maps stored
// whole in the save ("songScores", "songCombos"). Every change is written to
// the save data and flushed at once. A flush that fails is no error: the maps
// stay in memory and in the save data, and the next flush (at the latest the
// one at exit) writes them.
//
// A song key is the song name with the difficulty's suffix ("-easy" for 0,
// none for 1, "-hard" for 2, none for any other); a week key is "week" + the
// number + the same suffix. While the saved "botplay" is on nothing is saved.
#include <cstdint>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Maps.h"

namespace game {

class Highscore : public rt::Object {
  GX_CLASS(Highscore, rt::Object)
 public:

 public:
  static rt::Ref<rt::StringMap> songScores;
  static rt::Ref<rt::StringMap> songCombos;

  // Makes the empty maps (the module's start-up); idempotent.
  static void initStatics();
  // New empty maps (tests).
  static void resetStatics();

  static std::string formatSong(const std::string& song, int32_t diff);
  // Keeps the better score; a stored score that is not an integer is never
  // replaced.
  static void saveScore(const std::string& song, int32_t score = 0, int32_t diff = 0);
  // Keeps the better combo rank, cut out of a rank text ("(FC) AA:" gives
  // "FC").
  static void saveCombo(const std::string& song, const std::string& combo, int32_t diff = 0);
  static void saveWeekScore(int32_t week = 1, int32_t score = 0, int32_t diff = 0);
  static void setScore(const std::string& key, int32_t score);
  static void setCombo(const std::string& key, const std::string& combo);
  // An entry never saved is created (0, or the empty text) and flushed
  // first. A stored value of another kind reads as 0 or the empty text.
  static int32_t getScore(const std::string& song, int32_t diff = 0);
  static std::string getCombo(const std::string& song, int32_t diff = 0);
  static int32_t getWeekScore(int32_t week, int32_t diff = 0);
  // "MFC" 4, "GFC" 3, "FC" 2, "SDCB" 1, anything else 0.
  static int32_t getComboInt(const std::string& combo);
  // Takes both maps from the save; a saved value that is not a map of
  // song keys is left unread (one diagnostic line).
  static void load();

 private:
  static rt::StringMap& scores();
  static rt::StringMap& combos();
  static std::string formatWeek(int32_t week, int32_t diff);
  static void keepBetterScore(const std::string& key, int32_t score);
  static int32_t storedScore(const std::string& key);
  static void store(rt::StringMap& map, const char* saveKey, const std::string& key, rt::Value value);
  static void loadMap(rt::Ref<rt::StringMap>& map, const char* saveKey);
};

}  // namespace game

/*
 * Keeps the best score per song or week, and the best combo rank per song, under keys that include
 * the difficulty. The save methods keep a better stored result and do nothing in bot play, while
 * setScore and setCombo write unconditionally. Both pairs end in store, which puts the whole map
 * into the save. Reading an absent key stores a default first, so a getter can write too. Call
 * load before other use: a store made earlier writes the map in memory under the save key instead
 * of the saved one.
 */
#include "game/data/Highscore.h"

#include "engine/core/GxG.h"
#include "engine/util/GxSave.h"
#include "game/data/SavedSetting.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"

namespace game {

rt::Ref<rt::StringMap> Highscore::songScores;
rt::Ref<rt::StringMap> Highscore::songCombos;

namespace {

constexpr const char* kScoresKey = "songScores";
constexpr const char* kCombosKey = "songCombos";

// Any value but 0 and 2 gets no suffix, so 1 and 7 share one record.
const char* difficultySuffix(int32_t diff) {
  if (diff == 0) return "-easy";
  if (diff == 2) return "-hard";
  return "";
}

bool botPlaySaving() { return savedFlag("botplay"); }

// The rank name in a rank text: before the first ")", every "(" removed.
std::string rankName(const std::string& combo) {
  // Without a ")" the find gives npos and the whole text is kept. "(FC) A" gives "FC".
  std::string name;
  for (char c : combo.substr(0, combo.find(')')))
    if (c != '(') name += c;
  return name;
}

// A value that is not text reads as empty, which getComboInt ranks 0, so saveCombo can replace it
// with a ranked name.
std::string storedText(const rt::StringMap& map, const std::string& key) {
  const rt::Value* v = map.find(key);
  return v && v->isString() ? v->asString() : std::string();
}

}  // namespace

void Highscore::initStatics() {
  if (!songScores) songScores = rt::New<rt::StringMap>();
  if (!songCombos) songCombos = rt::New<rt::StringMap>();
}

// The maps are writable by name, where a value of another kind arrives as
// null: an empty map takes its place.
rt::StringMap& Highscore::scores() {
  initStatics();
  return *songScores;
}

rt::StringMap& Highscore::combos() {
  initStatics();
  return *songCombos;
}

// Unlike initStatics this replaces maps that exist. The save itself is untouched until the next
// store.
void Highscore::resetStatics() {
  songScores = rt::New<rt::StringMap>();
  songCombos = rt::New<rt::StringMap>();
}

std::string Highscore::formatSong(const std::string& song, int32_t diff) { return song + difficultySuffix(diff); }

std::string Highscore::formatWeek(int32_t week, int32_t diff) {
  return "week" + rt::intToString(week) + difficultySuffix(diff);
}

void Highscore::saveScore(const std::string& song, int32_t score, int32_t diff) {
  keepBetterScore(formatSong(song, diff), score);
}

void Highscore::saveWeekScore(int32_t week, int32_t score, int32_t diff) {
  keepBetterScore(formatWeek(week, diff), score);
}

void Highscore::keepBetterScore(const std::string& key, int32_t score) {
  if (botPlaySaving()) {
    GX_TRACE("BotPlay detected. Score saving is disabled.");
    return;
  }
  // A stored value that is not an integer (null, or edited into the save)
  // is never less than a score, so it stays.
  const rt::Value* stored = scores().find(key);
  // A first score is stored even when negative. After that only a higher one is written: with 500
  // stored, 500 changes nothing and 501 replaces it.
  if (!stored || (stored->isInt() && stored->asInt() < score)) setScore(key, score);
}

void Highscore::saveCombo(const std::string& song, const std::string& combo, int32_t diff) {
  const std::string key = formatSong(song, diff);
  const std::string name = rankName(combo);
  if (botPlaySaving()) return;
  // Ties keep the old entry: over a stored "FC" (2), "SDCB" (1) returns here and "GFC" (3) is
  // written. The exists test lets a first result in even when it ranks 0.
  if (combos().exists(key) && getComboInt(storedText(combos(), key)) >= getComboInt(name)) return;
  setCombo(key, name);
}

// The map is changed first, then handed over whole under saveKey, so the flush includes the new
// entry.
void Highscore::store(rt::StringMap& map, const char* saveKey, const std::string& key, rt::Value value) {
  map.set(key, std::move(value));
  writeSetting(saveKey, rt::Value(&map));
  // A failed flush is no error here (see the class comment).
  if (gx::GxG::save) gx::GxG::save->flush();
}

void Highscore::setScore(const std::string& key, int32_t score) { store(scores(), kScoresKey, key, rt::Value(score)); }

void Highscore::setCombo(const std::string& key, const std::string& combo) {
  store(combos(), kCombosKey, key, rt::Value(combo));
}

int32_t Highscore::storedScore(const std::string& key) {
  // The first read creates the entry, even during bot play, so a later score must beat 0 to be
  // saved. An entry that is not an integer reads as 0 but is left in place.
  if (!scores().exists(key)) setScore(key, 0);
  const rt::Value* stored = scores().find(key);
  return stored && stored->isInt() ? stored->asInt() : 0;
}

int32_t Highscore::getScore(const std::string& song, int32_t diff) { return storedScore(formatSong(song, diff)); }

int32_t Highscore::getWeekScore(int32_t week, int32_t diff) { return storedScore(formatWeek(week, diff)); }

std::string Highscore::getCombo(const std::string& song, int32_t diff) {
  const std::string key = formatSong(song, diff);
  if (!combos().exists(key)) setCombo(key, "");
  return storedText(combos(), key);
}

// A higher number is a better rank. The match is exact, so the brackets must already be gone:
// "(FC)" would rank 0.
int32_t Highscore::getComboInt(const std::string& combo) {
  if (combo == "MFC") return 4;
  if (combo == "GFC") return 3;
  if (combo == "FC") return 2;
  if (combo == "SDCB") return 1;
  return 0;
}

void Highscore::loadMap(rt::Ref<rt::StringMap>& map, const char* saveKey) {
  rt::Value saved = savedSetting(saveKey);
  if (saved.isNull()) return;
  if (auto* savedMap = saved.as<rt::StringMap>()) {
    // The loaded map replaces the one in memory; entries are not merged. When the setting is null
    // or of another kind, the map stays as it was.
    map = savedMap;
    return;
  }
  GX_TRACE(std::string("The saved \"") + saveKey + "\" is not a map of song keys; it is left unread");
}

void Highscore::load() {
  loadMap(songScores, kScoresKey);
  loadMap(songCombos, kCombosKey);
}

// Called by name without a difficulty, the save and get methods fall back to 0, the "-easy" key.
GX_DEFINE_CLASS(Highscore, "game.data.Highscore") {
  c.staticField("songScores", &Highscore::songScores)
      .staticField("songCombos", &Highscore::songCombos)
      .staticMethod("formatSong", &Highscore::formatSong)
      .staticMethod("saveScore", &Highscore::saveScore, {rt::Value(), rt::Value(0), rt::Value(0)})
      .staticMethod("saveCombo", &Highscore::saveCombo, {rt::Value(), rt::Value(), rt::Value(0)})
      .staticMethod("saveWeekScore", &Highscore::saveWeekScore, {rt::Value(1), rt::Value(0), rt::Value(0)})
      .staticMethod("setScore", &Highscore::setScore)
      .staticMethod("setCombo", &Highscore::setCombo)
      .staticMethod("getScore", &Highscore::getScore, {rt::Value(), rt::Value(0)})
      .staticMethod("getCombo", &Highscore::getCombo, {rt::Value(), rt::Value(0)})
      .staticMethod("getWeekScore", &Highscore::getWeekScore, {rt::Value(), rt::Value(0)})
      .staticMethod("getComboInt", &Highscore::getComboInt)
      .staticMethod("load", &Highscore::load);
}

}  // namespace game

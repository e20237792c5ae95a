/*
 * Judges key presses by their offset and builds the score line. rate picks the time scale and
 * settles bot play, check holds the windows, and the string versions wrap both. writeRanking
 * appends the line's parts in order and takes the ranks from GenerateLetterRank, which joins
 * comboRank and letterRank. Nothing is stored here: settings, counters and the song clock's values
 * are read on each call, so results follow their current state.
 */
#include "game/data/Ratings.h"

#include "game/data/Conductor.h"
#include "game/data/HelperFunctions.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayStateStatics.h"
#include "game/data/SavedSetting.h"
#include "runtime/Numbers.h"

namespace game {

namespace {

// The letter ranks: the first threshold the accuracy reaches gives the text.
struct LetterRank {
  double atLeast;
  const char* text;
};
// Must stay sorted from highest to lowest, since the first match wins, and the lowest must stay
// last, since letterRank takes the bound for kBelowAll from there. The texts begin with a space
// because they follow the combo rank directly.
constexpr LetterRank kLetterRanks[] = {
    {99.9935, " AAAAA"}, {99.98, " AAAA:"}, {99.97, " AAAA."}, {99.955, " AAAA"}, {99.9, " AAA:"},
    {99.8, " AAA."},     {99.7, " AAA"},    {99, " AA:"},      {96.5, " AA."},    {93, " AA"},
    {90, " A:"},         {85, " A."},       {80, " A"},        {70, " B"},        {60, " C"},
};
constexpr const char* kBelowAll = " D";

// Ten misses or more only clear the song.
constexpr int32_t kClearMisses = 10;

}  // namespace

const char* ratingName(Rating rating) {
  switch (rating) {
    case Rating::Sick: return "sick";
    case Rating::Good: return "good";
    case Rating::Bad: return "bad";
    case Rating::Shit: return "shit";
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case Rating::Miss: break;
  }
  return "miss";
}

std::optional<Rating> ratingNamed(std::string_view name) {
  // Compares with ratingName's own texts, so both directions agree; a new judgement has to join
  // this list to be found by name.
  for (Rating r : {Rating::Sick, Rating::Good, Rating::Bad, Rating::Shit, Rating::Miss})
    if (name == ratingName(r)) return r;
  return std::nullopt;
}

// Goes by the saved setting, whereas writeRanking goes by the play state's copy in
// PlayStateChangeables.
bool Ratings::judgedAsBotPlay() { return savedFlag("botplay") && !playStateFlag("loadRep"); }

Rating Ratings::rate(double noteDiff, std::optional<double> customSafeZone) {
  // A custom zone replaces the song clock's scale for this press: 83 ms against the default 166
  // gives ts 0.5, so the Sick window shrinks to 22.5 ms on either side.
  const double ts = customSafeZone ? *customSafeZone / Conductor::DEFAULT_SAFE_ZONE : Conductor::timeScale;
  if (judgedAsBotPlay()) return Rating::Sick;
  return check(noteDiff, ts);
}

std::string Ratings::CalculateRating(double noteDiff, std::optional<double> customSafeZone) {
  return ratingName(rate(noteDiff, customSafeZone));
}

Rating Ratings::check(double ms, double ts) {
  // Each test that holds replaces the judgement, so at a bound two tests
  // share the later one wins.
  Rating r = Rating::Sick;
  // With ts 1, 166 is still Shit, while 166.1 meets no test and keeps the initial Sick.
  if (ms >= 135 * ts && ms <= 166 * ts) r = Rating::Shit;
  if (ms >= 90 * ts && ms < 135 * ts) r = Rating::Bad;
  if (ms >= 45 * ts && ms < 90 * ts) r = Rating::Good;
  if (ms >= -45 * ts && ms < 45 * ts) r = Rating::Sick;
  // With ts 1, an offset of -45 passes both the Sick test and this one, and so ends as Good.
  if (ms > -90 * ts && ms <= -45 * ts) r = Rating::Good;
  if (ms > -135 * ts && ms <= -90 * ts) r = Rating::Bad;
  if (ms > -166 * ts && ms <= -135 * ts) r = Rating::Shit;
  return r;
}

std::string Ratings::checkRating(double ms, double ts) { return ratingName(check(ms, ts)); }

std::string Ratings::comboRank() {
  const int32_t misses = playStateCount("misses");
  if (misses == 0) {
    const int32_t goods = playStateCount("goods"), bads = playStateCount("bads"), shits = playStateCount("shits");
    if (bads == 0 && shits == 0 && goods == 0) return "(MFC)";
    if (bads == 0 && shits == 0 && goods >= 1) return "(GFC)";
    // Reached without misses once at least one bad or shit has been counted.
    return "(FC)";
  }
  // Nine misses still give "(SDCB)", ten give "(Clear)".
  return misses < kClearMisses ? "(SDCB)" : "(Clear)";
}

// An accuracy of 92.99 passes over 93 and stops at 90, giving " A:".
const char* Ratings::letterRank(double accuracy) {
  for (const LetterRank& rank : kLetterRanks)
    if (accuracy >= rank.atLeast) return rank.text;
  // NaN reaches no threshold and is not below them either.
  return accuracy < kLetterRanks[std::size(kLetterRanks) - 1].atLeast ? kBelowAll : "";
}

std::string Ratings::GenerateLetterRank(double accuracy) {
  // Tested before bot play, so an accuracy of exactly 0 reads "N/A" there too.
  if (accuracy == 0) return "N/A";
  if (judgedAsBotPlay()) return "BotPlay";
  // With no misses, 3 goods and an accuracy of 97 this gives "(GFC) AA.".
  return comboRank() + letterRank(accuracy);
}

std::string Ratings::CalculateRanking(int32_t score, int32_t defaultScore, int32_t nps, int32_t maxNPS,
                                      double accuracy) {
  std::string line;
  writeRanking(line, score, defaultScore, nps, maxNPS, accuracy);
  return line;
}

void Ratings::writeRanking(std::string& line, int32_t score, int32_t defaultScore, int32_t nps, int32_t maxNPS,
                           double accuracy) {
  // Appended piece by piece: each number is a short text, the line grows in place.
  const bool botPlay = PlayStateChangeables::botPlay && !playStateFlag("loadRep");
  line.clear();
  if (savedFlag("npsDisplay")) {
    line.append("NPS: ").append(rt::intToString(nps)).append(" (Max ").append(rt::intToString(maxNPS)).append(")");
    // The separator is needed only when a score part follows.
    if (!botPlay) line.append(" | ");
  }
  // In bot play the line ends here, and is empty when "npsDisplay" is off.
  if (botPlay) return;
  line.append("Score:").append(rt::intToString(score));
  // The second score appears only when the song is played with other than the default safe frames.
  if (Conductor::safeFrames != Conductor::DEFAULT_SAFE_FRAMES)
    line.append(" (").append(rt::intToString(defaultScore)).append(")");
  if (savedFlag("accuracyDisplay")) {
    line.append(" | Combo Breaks:").append(rt::intToString(playStateCount("misses")));
    line.append(" | Accuracy:").append(rt::numberToString(HelperFunctions::truncateFloat(accuracy, 2))).append(" %");
    // The rank is taken from the full accuracy, not from the truncated number shown before it.
    line.append(" | ").append(GenerateLetterRank(accuracy));
  }
}

GX_DEFINE_CLASS(Ratings, "game.data.Ratings") {
  c.staticMethod("CalculateRating", &Ratings::CalculateRating)
      .staticMethod("checkRating", &Ratings::checkRating)
      .staticMethod("GenerateLetterRank", &Ratings::GenerateLetterRank)
      .staticMethod("CalculateRanking", &Ratings::CalculateRanking);
}

}  // namespace game

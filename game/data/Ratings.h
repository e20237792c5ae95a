#pragma once
// Turns the timing of a key press and the song's running counters into what
// the player sees: the judgement name of a press, the combo and letter rank,
// and the score line of the heads-up display.
//
// An offset is the song position at the press minus the note's time, in ms
// (positive is late). Every window is scaled by a time scale ts: the song
// clock's, or a given safe zone in ms divided by 166. The counters are the
// play state's statics (misses, goods, bads, shits); a replay being played
// back (the play state's loadRep) is judged as recorded, so bot play counts
// only without one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ClassBuilder.h"

namespace game {

// A judgement, best first. Miss is a note not hit: what a replay records
// for a miss, and what a replay's malformed record of a hit counts as.
enum class Rating : uint8_t { Sick, Good, Bad, Shit, Miss };

// The judgement's name as scripts, the note's "rating" and the replay file
// hold it ("sick", "good", "bad", "shit", "miss"), and the judgement of a
// name (none for any other text: names are exact, lower case).
const char* ratingName(Rating rating);
std::optional<Rating> ratingNamed(std::string_view name);

class Ratings : public rt::Object {
  GX_CLASS(Ratings, rt::Object)
 public:

 public:
  // Sick whatever the offset while the saved "botplay" is on and no replay
  // is being played back; otherwise check. By name: its name.
  static Rating rate(double noteDiff, std::optional<double> customSafeZone = std::nullopt);
  static std::string CalculateRating(double noteDiff, std::optional<double> customSafeZone = std::nullopt);
  // Sick inside ±45·ts (both edges are Good), Good to 90·ts, Bad to 135·ts,
  // Shit to 166·ts late and above -166·ts early. Beyond those it stays
  // Sick: only sustain pieces get there, and they only record it. By name:
  // its name.
  static Rating check(double ms, double ts);
  static std::string checkRating(double ms, double ts);
  // The combo rank, "(MFC)" to "(Clear)", and the letter rank for the
  // accuracy in per cent (none for NaN); "N/A" at 0, "BotPlay" in bot play.
  static std::string GenerateLetterRank(double accuracy);
  // The score line: the notes-per-second part when "npsDisplay" is on, the
  // score part unless bot play (the play setting) is on.
  static std::string CalculateRanking(int32_t score, int32_t defaultScore, int32_t nps, int32_t maxNPS,
                                      double accuracy);
  // CalculateRanking written over `line`, whose storage it reuses (the play
  // state rewrites its score line after every hit).
  static void writeRanking(std::string& line, int32_t score, int32_t defaultScore, int32_t nps, int32_t maxNPS,
                           double accuracy);
  // Every character a score line can show.
  static constexpr const char* RANKING_CHARACTERS =
      "NPS: (Max ) | Score:-0123456789. Combo Breaks: Accuracy: % (MFC)(GFC)(SDCB)(Clear) AAAA:. B C D N/A BotPlay";

 private:
  static bool judgedAsBotPlay();
  static std::string comboRank();
  static const char* letterRank(double accuracy);
};

}  // namespace game

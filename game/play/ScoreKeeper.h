#pragma once
// The play state's score keeper: health, combo, accuracy and the song's
// score, the notes-per-second count, and the run's record for its replay
// (`saveNotes`, `saveJudge`, `replayAna`). The judgement counters and misses
// are the song's tallies (SongTallies.h), which outlive the play state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace rt {
class Array;
}  // namespace rt

namespace gxtest {
template <class T>
struct Access;
}  // namespace gxtest

namespace game {

enum class Rating : uint8_t;  // game/data/Ratings.h

class Ana;
class Analysis;

class ScoreKeeper {
 public:
  ScoreKeeper();
  ~ScoreKeeper();
  ScoreKeeper(const ScoreKeeper&) = delete;
  ScoreKeeper& operator=(const ScoreKeeper&) = delete;

  // Class-wide by name (the play state's static): late notes count as misses.
  static bool theFunne;
  static void resetStatics();

  // A new run's record (each new play state).
  void construct();
  // Room for what the song's hits and misses record: one replay entry and
  // judgement per judged note, a stamp and a press record per head.
  void reserve(size_t judged, size_t heads, bool replaying);

  double health() const { return health_; }
  void setHealth(double health) { health_ = health; }
  void changeHealth(double by) { health_ += by; }
  // Health above the bar's top is cut to it.
  void capHealth();
  // A drain that stops at an empty bar.
  void drain(double by);

  // A head judged by its rating and offset (the song position minus the
  // note's time): points, health and counters ("accuracyMod" 0 adds the
  // rating's points, 1 the curve's points of the offset's size, any other
  // value none).
  // A judgement other than the four of a head's (Miss) scores the base and
  // counts nothing.
  void judge(Rating rating, double offset);
  // A hit's stamp for the notes-per-second count, the combo, a held piece.
  void stampHit(double nowMs) { notesHitArray_.push_back(nowMs); }
  void comboUp() { combo_ += 1; }
  void heldPieceHit() { totalNotesHit_ += 1; }
  // A miss of a lane at a time: health, combo, the record and the points.
  void miss(double time, int32_t lane);
  // One judged note into the replay's record (while no replay plays).
  void record(rt::Value time, rt::Value length, rt::Value lane, rt::Value offset, Rating judgement);
  // A gamepad press's record for the replay.
  void keepPress(const rt::Ref<Ana>& press);
  void updateAccuracy();
  // Stamps older than a second leave the count.
  void countNotesPerSecond(double nowMs);

  int32_t combo() const { return combo_; }
  double accuracy() const { return accuracy_; }
  int32_t songScore() const { return songScore_; }
  int32_t songScoreDef() const { return songScoreDef_; }
  int32_t nps() const { return nps_; }
  int32_t maxNPS() const { return maxNPS_; }
  double offsetTest() const { return offsetTest_; }
  const rt::Ref<rt::Array>& saveNotes() const { return saveNotes_; }
  const std::vector<std::string>& saveJudge() const { return saveJudge_; }
  const rt::Ref<Analysis>& replayAna() const { return replayAna_; }

 private:
  friend struct PlayStateFields;
  friend struct gxtest::Access<ScoreKeeper>;

  // A replay entry of the four values, in one made at generation while any is left.
  rt::Ref<rt::Array> replayEntry(rt::Value time, rt::Value length, rt::Value lane, rt::Value offset);

  double health_ = 1;
  int32_t combo_ = 0;
  double accuracy_ = 0;
  double accuracyDefault_ = 0;
  double totalNotesHit_ = 0;
  double totalNotesHitDefault_ = 0;
  int32_t totalPlayed_ = 0;
  bool ss_ = false;
  bool fc_ = true;
  int32_t songScore_ = 0;
  int32_t songScoreDef_ = 0;
  int32_t curSection_ = 0;  // counts the heads judged
  rt::Ref<rt::Array> saveNotes_;  // [time, hold length, lane, offset] per judged note
  std::vector<std::string> saveJudge_;
  rt::Ref<Analysis> replayAna_;
  std::vector<double> notesHitArray_;  // hit times (ms) for the notes-per-second count
  int32_t nps_ = 0;
  int32_t maxNPS_ = 0;
  std::vector<double> hits_;
  double offsetTest_ = 0;
  int32_t quillModeScore_ = 0;
  bool perfectMode_ = false;
  std::vector<rt::Ref<rt::Array>> spareEntries_;  // replay entries not yet recorded
};

}  // namespace game

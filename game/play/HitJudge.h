#pragma once
// The play state's judge: a player's hit of a note and its judgement, score,
// pop-ups and record; a miss; and what the note pass reports, the
// opponent's notes sung and the player's notes gone by unplayed.
//
// Every call takes the moment it judges as a song position (ms): a key's
// press its own moment (SongClock::positionAt of the event's time), the key
// pass, the gamepad and bot play the update's position, a replay's playback
// the moment the run hit the note. A hit's offset is taken once from that
// moment (while a replay plays, it is the recorded one) and is the one its
// judgement, score, timing text, replay record and script hook all see.
#include <cstdint>
#include <vector>

#include "game/play/NoteLanes.h"
#include "game/play/SongScript.h"

namespace game {

enum class Rating : uint8_t;  // game/data/Ratings.h
class Note;
class PlayHud;
class PlayStage;
class ReplayPlayback;
class ScoreKeeper;
class SongClock;

class HitJudge final : public NoteLanes::Reports {
 public:
  HitJudge(SongClock& clock, NoteLanes& lanes, ScoreKeeper& score, PlayHud& hud, PlayStage& stage,
           const ReplayPlayback& playback, ScriptSlot script);
  HitJudge(const HitJudge&) = delete;
  HitJudge& operator=(const HitJudge&) = delete;

  // The player hits the note at `at`: judged (while a replay plays, as
  // recorded), then, unless the judgement is a miss or the note was hit
  // already, scored with its pop-ups (a head) or counted (a held piece),
  // sung, recorded for the replay, confirmed on its strum and taken out of
  // the lanes.
  void hit(Note& note, double at);
  // The check by name: the note judged in the play's hit window at `at`,
  // then hit when the flag of its lane is set.
  void check(const std::vector<bool>& pressed, Note& note, double at);
  // A miss of a lane at `at`, of a note or of a press without one
  // (nothing while the player is stunned).
  void miss(int32_t lane, Note* note, double at);
  // A head's judgement with its pop-ups, at `at` (by name; a hit does this
  // itself).
  void popUpScore(Note& note, double at);

  // The note pass's reports.
  void opponentSang(Note& note, double at) override;
  void passedUnplayed(Note& note, double at) override;

 private:
  // The offset of a hit at `at`: the song position minus the note's time
  // or, while a replay plays, the recorded one; and its judgement.
  struct Judged {
    Rating rating;
    double offset;
  };
  Judged judge(const Note& note, double at) const;
  void score(Rating rating, double offset);

  SongClock& clock_;
  NoteLanes& lanes_;
  ScoreKeeper& score_;
  PlayHud& hud_;
  PlayStage& stage_;
  const ReplayPlayback& playback_;
  ScriptSlot script_;
};

}  // namespace game

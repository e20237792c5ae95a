#pragma once
// The small functions the play state hands to group walks, sorts and tween
// callbacks while judging the player's presses: the time order of notes,
// the press candidates of one key pass, the bot-play hit test, the strum
// press animation and the timing text's fade.
#include <array>
#include <cstdint>
#include <vector>

#include "game/play/Note.h"

namespace game {

class HitJudge;
class PlayHud;
class ReplayPlayback;

namespace notecb {

// The whole milliseconds of a's time minus b's, cut toward zero: notes less
// than 1 ms apart compare equal. Not a strict order, so sort only with
// rt::stableSort.
int32_t compareByTime(const Note* a, const Note* b);
// The order of the waiting notes (`sortByShit` by name): -1, 0 or 1 by
// time, a missing note's time 0.
int32_t orderByTime(const Note* a, const Note* b);

// Each lane keeps its earliest hittable note as the candidate; notes within
// 10 ms of it are duplicates; a lane is settled after its second note and
// later notes of it are ignored in this pass.
class PressCandidates {
 public:
  void visit(Note& note);
  void clear();
  const std::vector<rt::Ref<Note>>& candidates() const { return candidates_; }
  const std::vector<rt::Ref<Note>>& duplicates() const { return duplicates_; }

 private:
  std::vector<rt::Ref<Note>> candidates_;
  std::vector<rt::Ref<Note>> duplicates_;
  std::vector<int32_t> lanesSeen_;
  std::array<bool, 4> settled_{};
};

// Whether bot play hits the note now: it is strictly past the strum line
// (below it in downscroll, above it otherwise), bot play is on, and it is
// the player's and hittable or too late.
bool botPlayWants(const Note& note, double strumLineY);
// The bot-play hit at the song position `at`; during a replay only a note
// whose time the replay holds is hit.
void botPlayHit(HitJudge& judge, const ReplayPlayback& playback, Note& note, double at);

// The player's strum of one lane after a key pass.
void strumPressAnim(gx::GxSprite& strum, bool pressed, bool held);

// The rating sprite's fade: each update dims the timing text and counts.
void ratingFadeUpdate(PlayHud& hud);
// Its completion: the hit's text and combo go; the timing text goes after 20
// updates of showing.
void ratingFadeComplete(PlayHud& hud, const rt::Ref<gx::GxBasic>& text, const rt::Ref<gx::GxBasic>& combo,
                        const rt::Ref<gx::GxBasic>& rating);

}  // namespace notecb

}  // namespace game

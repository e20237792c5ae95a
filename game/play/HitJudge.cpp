/*
 * Turns hits, misses and passed notes into changes of score, health, animation, vocals and replay
 * record. A hit takes its rating and offset from judge, which either measures them or reads the
 * replay's; check is a gate in front of hit, and passedUnplayed may go on to miss. The
 * collaborators are held by reference and must outlive the judge. A note's wasGoodHit flag is what
 * keeps it from being scored twice.
 */
#include "game/play/HitJudge.h"

#include <cmath>
#include <string>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/data/WallClock.h"
#include "game/play/Boyfriend.h"
#include "game/play/Note.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "runtime/Record.h"

namespace game {

namespace {

constexpr int32_t JUDGED_LANES = 4;
constexpr double LATE_MISS_HEALTH = 0.075;
const char* const HIT_SING[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
const char* const MISS_SING[] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};

// Guards the four-entry animation tables against lanes outside 0 to 3.
bool judgedLane(int32_t lane) { return lane >= 0 && lane < JUDGED_LANES; }

// The play's hit window in ms, as the check by name judges.
double checkWindowMs() { return std::floor(PlayStateChangeables::safeFrames / 60.0 * 1000); }

bool needsVoices() { return songSetup().chart().needsVoices; }

}  // namespace

HitJudge::HitJudge(SongClock& clock, NoteLanes& lanes, ScoreKeeper& score, PlayHud& hud, PlayStage& stage,
                   const ReplayPlayback& playback, ScriptSlot script)
    : clock_(clock), lanes_(lanes), score_(score), hud_(hud), stage_(stage), playback_(playback), script_(script) {}

HitJudge::Judged HitJudge::judge(const Note& note, double at) const {
  if (!songSetup().loadRep) {
    // Positive means late: a note at 1000 ms hit at 1042 gives 42.
    const double offset = at - note.strumTime();
    return {Ratings::rate(offset), offset};
  }
  // During a replay the note's own time and lane find the recorded result, and the moment passed
  // in is ignored.
  const ReplayPlayback::Recorded run = playback_.recorded(note.strumTime(), note.noteData());
  return {run.judgement, run.offset};
}

void HitJudge::hit(Note& note, double at) {
  const Judged judged = judge(note, at);
  // Written before the early returns, so a note judged a miss carries that rating too.
  note.setRating(ratingName(judged.rating));
  if (judged.rating == Rating::Miss) return;
  if (!note.isSustainNote()) score_.stampHit(wallClockMs());
  // Stops a repeated hit before score, combo and replay record are touched again.
  if (note.wasGoodHit()) return;
  const int32_t lane = note.noteData();
  if (!note.isSustainNote()) {
    score(judged.rating, judged.offset);
    score_.comboUp();
  } else {
    score_.heldPieceHit();
  }
  if (PlayStage::boyfriend && judgedLane(lane)) PlayStage::boyfriend->playAnim(HIT_SING[lane], true);
  script_->playerOneSing(lane, at);
  // A held piece is recorded with length -1, where a head stores its sustain length. Nothing is
  // recorded while a replay plays.
  if (!songSetup().loadRep && note.mustPress())
    score_.record(rt::Value(note.strumTime()), rt::Value(note.isSustainNote() ? -1 : note.sustainLength()),
                  rt::Value(lane), rt::Value(judged.offset), judged.rating);
  lanes_.confirmPlayerStrum(lane);
  note.setWasGoodHit(true);
  clock_.setVocalsVolume(1);
  // The last use of the note here; its rating and hit flag are already set when the lanes let go
  // of it.
  lanes_.discard(note);
  score_.updateAccuracy();
}

void HitJudge::check(const std::vector<bool>& pressed, Note& note, double at) {
  // With safeFrames at 10 the window is floor(10 / 60 * 1000) = 166 ms. If the lane is pressed,
  // hit replaces this rating with its own, which is judged without that window.
  note.setRating(ratingName(Ratings::rate(at - note.strumTime(), checkWindowMs())));
  const int32_t lane = note.noteData();
  // The sign is tested before the cast to size_t, and a lane beyond the end of the vector counts
  // as not pressed.
  if (judgedLane(lane) && size_t(lane) < pressed.size() && pressed[size_t(lane)]) hit(note, at);
}

void HitJudge::popUpScore(Note& note, double at) {
  clock_.setVocalsVolume(1);
  // The rating comes from the name already stored on the note, with an unknown name taken as a
  // miss; judge supplies only the offset.
  score(ratingNamed(note.rating()).value_or(Rating::Miss), judge(note, at).offset);
}

void HitJudge::score(Rating rating, double offset) {
  score_.judge(rating, offset);
  hud_.showRating(rating, offset);
}

void HitJudge::miss(int32_t lane, Note* note, double at) {
  Boyfriend* boyfriend = PlayStage::boyfriend.get();
  Character* gf = PlayStage::gf.get();
  if (boyfriend && boyfriend->stunned()) return;
  // Read before the miss is counted, so this is the streak being broken: at 6 or more, gf plays
  // "sad" if she has it.
  if (score_.combo() > 5 && gf && gf->animation && gf->animation->getByName("sad")) gf->playAnim("sad");
  score_.miss(note ? note->strumTime() : at, lane);
  if (gx::GxG::sound && gx::GxG::random) {
    const std::string sound = Paths::soundRandom("missnote", 1, 3);
    gx::GxG::sound->play(rt::Value(sound), gx::GxG::random->float_(0.1, 0.2));
  }
  // A lane outside 0 to 3 plays no animation, but the miss has been counted all the same.
  if (boyfriend && judgedLane(lane)) boyfriend->playAnim(MISS_SING[lane], true);
  script_->playerOneMiss(lane, at);
  score_.updateAccuracy();
}

void HitJudge::opponentSang(Note& note, double at) {
  const int32_t lane = std::abs(note.noteData());
  stage_.opponentSings(lane);
  // rfind from position 0 can match only at the start, so any stage whose name begins with
  // "school" passes and one that merely contains it does not.
  if (savedFlag("cpuStrums") && NoteLanes::cpuStrums)
    lanes_.cpuStrumGlow(lane, songSetup().curStage.rfind("school", 0) == 0);
  script_->playerTwoSing(lane, at);
  if (PlayStage::dad) PlayStage::dad->setHoldTimer(0);
  // Brings the vocals back after a passed note has muted them, but only for charts that have
  // voices.
  if (needsVoices()) clock_.setVocalsVolume(1);
}

void HitJudge::passedUnplayed(Note& note, double at) {
  if (note.isSustainNote() && note.wasGoodHit()) {
    // A held piece that was played: nothing is counted.
  } else if (songSetup().loadRep && note.isSustainNote() && playback_.hitAt(note.strumTime(), note.noteData())) {
    // A recorded hit of the piece (its time and lane, not judged a miss).
    score_.heldPieceHit();
  } else {
    // This health loss and the mute apply whether or not theFunne is set, and also while the
    // player is stunned, when miss returns without counting anything.
    score_.changeHealth(-LATE_MISS_HEALTH);
    clock_.setVocalsVolume(0);
    if (ScoreKeeper::theFunne) miss(note.noteData(), &note, at);
  }
}

}  // namespace game

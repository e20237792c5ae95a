// The score of a song: judgement of a head by its rating, misses, the
// accuracy, the notes-per-second count and the run's replay record, which
// reuses entries made at generation so that a hit allocates nothing.
#include "game/play/ScoreKeeper.h"

#include <algorithm>
#include <cmath>

#include "game/data/Analysis.h"
#include "game/data/Conductor.h"
#include "game/data/ConvertScore.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/QuillFunctions.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/ReplayView.h"
#include "game/data/SavedSetting.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "runtime/Record.h"

namespace game {

namespace {

constexpr double BASE_SCORE = 350;
constexpr double NPS_WINDOW_MS = 1000;
constexpr double MISS_HEALTH = 0.04;
constexpr double MAX_HEALTH = 2;

// The saved accuracy mode, when it is exactly 0 or 1; -1 otherwise (no
// points are added then).
int32_t accuracyMode() {
  const rt::Value v = savedSetting("accuracyMod");
  if (!v.isNumber()) return -1;
  const double d = v.asNumber();
  return d == 0 ? 0 : (d == 1 ? 1 : -1);
}

}  // namespace

bool ScoreKeeper::theFunne = true;

void ScoreKeeper::resetStatics() { theFunne = true; }

ScoreKeeper::ScoreKeeper() = default;
ScoreKeeper::~ScoreKeeper() = default;

void ScoreKeeper::construct() {
  notesHitArray_.clear();
  saveNotes_ = rt::New<rt::Array>();
  saveJudge_.clear();
  replayAna_ = rt::New<Analysis>();
  hits_.clear();
}

void ScoreKeeper::reserve(size_t judged, size_t heads, bool replaying) {
  notesHitArray_.reserve(heads);
  if (replaying) return;  // a replay played back records nothing
  if (saveNotes_ && !saveNotes_->live()) saveNotes_->items.reserve(saveNotes_->items.size() + judged);
  saveJudge_.reserve(saveJudge_.size() + judged);
  if (replayAna_) replayAna_->reserve(replayAna_->anaArray().size() + heads);
  spareEntries_.reserve(judged);
  while (spareEntries_.size() < judged) {
    rt::Ref<rt::Array> entry = rt::New<rt::Array>();
    entry->items.reserve(4);
    spareEntries_.push_back(std::move(entry));
  }
}

void ScoreKeeper::capHealth() {
  if (health_ > MAX_HEALTH) health_ = MAX_HEALTH;
}

void ScoreKeeper::drain(double by) {
  if (health_ > 0) health_ -= by;
}

void ScoreKeeper::judge(Rating rating, double offset) {
  // The curve takes no sign of its own and gives full points to anything at
  // or below its radius, so it is given the distance from the note: a press
  // as early as another is late scores the same, and one further from the
  // note never scores more.
  const double curve = QuillFunctions::wife3(std::fabs(offset), Conductor::timeScale);
  SongTallies& tallies = songTallies();
  const int32_t mode = accuracyMode();
  if (mode == 1) totalNotesHit_ += curve;
  double score = BASE_SCORE;
  switch (rating) {
    case Rating::Shit:
      score = -300;
      combo_ = 0;
      tallies.misses += 1;
      health_ -= 0.2;
      ss_ = false;
      tallies.shits += 1;
      if (mode == 0) totalNotesHit_ -= 1;
      break;
    case Rating::Bad:
      score = 0;
      health_ -= 0.06;
      ss_ = false;
      tallies.bads += 1;
      if (mode == 0) totalNotesHit_ += 0.5;
      break;
    case Rating::Good:
      score = 200;
      ss_ = false;
      tallies.goods += 1;
      if (health_ < MAX_HEALTH) health_ += 0.04;
      if (mode == 0) totalNotesHit_ += 0.75;
      break;
    case Rating::Sick:
      if (health_ < MAX_HEALTH) health_ += 0.1;
      if (mode == 0) totalNotesHit_ += 1;
      tallies.sicks += 1;
      break;
    case Rating::Miss: break;
  }
  songScore_ += int32_t(std::floor(score + 0.5));
  songScoreDef_ += int32_t(std::floor(ConvertScore::convertScore(offset) + 0.5));
  curSection_ += 1;
}

void ScoreKeeper::miss(double time, int32_t lane) {
  health_ -= MISS_HEALTH;
  combo_ = 0;
  songTallies().misses += 1;
  const SongSetup& setup = songSetup();
  if (!setup.loadRep && saveNotes_) {
    const int32_t frames =
        ReplayView(setup.rep ? setup.rep->replay() : nullptr).safeFrames().value_or(PlayStateChangeables::safeFrames);
    record(rt::Value(time), rt::Value(0), rt::Value(lane), rt::Value(std::floor(frames / 60.0 * 1000)), Rating::Miss);
  }
  const rt::Value mode = savedSetting("accuracyMod");
  if (mode.isNumber() && mode.asNumber() == 1) totalNotesHit_ -= 1;
  songScore_ -= 10;
}

void ScoreKeeper::record(rt::Value time, rt::Value length, rt::Value lane, rt::Value offset, Rating judgement) {
  if (!saveNotes_) return;
  saveNotes_->push(rt::Value(replayEntry(std::move(time), std::move(length), std::move(lane), std::move(offset))));
  saveJudge_.emplace_back(ratingName(judgement));
}

rt::Ref<rt::Array> ScoreKeeper::replayEntry(rt::Value time, rt::Value length, rt::Value lane, rt::Value offset) {
  rt::Ref<rt::Array> entry;
  if (spareEntries_.empty()) {
    entry = rt::New<rt::Array>();
  } else {
    entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
  }
  entry->items.clear();
  for (rt::Value* v : {&time, &length, &lane, &offset}) entry->items.push_back(std::move(*v));
  return entry;
}

void ScoreKeeper::keepPress(const rt::Ref<Ana>& press) {
  if (replayAna_) replayAna_->add(press);
}

void ScoreKeeper::updateAccuracy() {
  totalPlayed_ += 1;
  accuracy_ = std::max(0.0, totalNotesHit_ / totalPlayed_ * 100);
  accuracyDefault_ = std::max(0.0, totalNotesHitDefault_ / totalPlayed_ * 100);
}

void ScoreKeeper::countNotesPerSecond(double nowMs) {
  for (size_t i = notesHitArray_.size(); i-- > 0;) {
    if (i >= notesHitArray_.size() || !(notesHitArray_[i] + NPS_WINDOW_MS < nowMs)) continue;
    const double stamp = notesHitArray_[i];
    for (auto it = notesHitArray_.begin(); it != notesHitArray_.end(); ++it) {
      if (*it != stamp) continue;
      notesHitArray_.erase(it);
      break;
    }
  }
  nps_ = int32_t(notesHitArray_.size());
  if (nps_ > maxNPS_) maxNPS_ = nps_;
}

}  // namespace game

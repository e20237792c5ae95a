/*
 * Turns a replay's note list into a time-sorted index, then answers look-ups against it by binary
 * search. read() checks the entries and fills the index; find() is the look-up beneath recorded(),
 * hitAt(), findByTime() and findByTimeIndex(), which differ in how strictly they take its result.
 * Times are compared exactly, so a caller must pass the very value the replay stored.
 * judgeInWindow() and end() change the Conductor's class-wide timings and leave the index alone.
 */
#include "game/play/ReplayPlayback.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/data/Conductor.h"
#include "game/data/Replay.h"
#include "runtime/Record.h"

namespace game {

namespace {

bool finiteNumber(const rt::Value& v) { return v.isNumber() && std::isfinite(v.asNumber()); }

// An entry the game could have written: three or more finite numbers.
bool soundEntry(const rt::Array& entry) {
  if (entry.length() < 3) return false;
  for (int32_t k = 0; k < entry.length(); ++k)
    if (!finiteNumber(entry.get(k))) return false;
  return true;
}

}  // namespace

ReplayPlayback::ReplayPlayback() = default;
ReplayPlayback::~ReplayPlayback() = default;

void ReplayPlayback::read(const Replay* replay) {
  notes_ = nullptr;
  entries_.clear();
  const rt::Record* record = replay ? replay->replay().get() : nullptr;
  const rt::Array* list = record ? record->get("songNotes").as<rt::Array>() : nullptr;
  if (!list) return;
  // Keeps the list referenced after read() returns, since findByTime() hands out its entries by
  // index.
  notes_ = rt::Ref<rt::Array>(const_cast<rt::Array*>(list));
  const rt::Array* judgements = record->get("songJudgements").as<rt::Array>();
  entries_.reserve(size_t(list->length()));
  for (int32_t i = 0; i < list->length(); ++i) {
    const rt::Array* entry = list->get(i).as<rt::Array>();
    // An entry without a time is never found; nor is a time that equals none.
    if (!entry || !entry->get(0).isNumber() || std::isnan(entry->get(0).asNumber())) continue;
    Entry e;
    e.time = entry->get(0).asNumber();
    e.index = i;
    const rt::Value lane = entry->get(2);
    // NaN equals no lane, so such an entry can be found only as the first of its time.
    e.lane = entry->length() > 2 && lane.isNumber() ? lane.asNumber() : std::numeric_limits<double>::quiet_NaN();
    e.sound = soundEntry(*entry);
    if (e.sound) {
      e.offset = entry->length() > 3 ? entry->get(3).asNumber() : 0;
      // The two lists run in parallel by i, which also counts the skipped entries.
      const rt::Value judged = judgements ? judgements->get(i) : rt::Value();
      if (judged.isString()) e.judgement = ratingNamed(judged.asString()).value_or(Rating::Miss);
    }
    entries_.push_back(e);
  }
  // Stable, so that a chord's entries keep the list's order, which find() relies on for "first". A
  // NaN time would break the ordering the sort needs.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
}

void ReplayPlayback::judgeInWindow(int32_t safeFrames) {
  Conductor::applySafeFrames(safeFrames);
  window_ = true;
}

void ReplayPlayback::end() {
  if (window_) Conductor::recalculateTimings();
  window_ = false;
}

const ReplayPlayback::Entry* ReplayPlayback::find(double time, int32_t lane) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), time,
                             [](const Entry& e, double t) { return e.time < t; });
  const Entry* first = nullptr;
  // With entries at 500, 1000 (lane 0) and 1000 (lane 2), lane 2 at 1000 gives the third and lane
  // 3 falls back to the second.
  for (; it != entries_.end() && it->time == time; ++it) {
    if (!first) first = &*it;
    if (lane < 0 || it->lane == lane) return &*it;
  }
  return first;
}

ReplayPlayback::Recorded ReplayPlayback::recorded(double time, int32_t lane) const {
  const Entry* e = find(time, lane);
  if (!e || !e->sound) return {};
  return {e->judgement, e->offset};
}

std::optional<double> ReplayPlayback::hitAt(double time, int32_t lane) const {
  const Entry* e = find(time, lane);
  // find() may fall back to another lane's entry; comparing the lane again keeps a chord's
  // neighbour from counting as this note's hit.
  if (!e || !e->sound || e->lane != lane || e->judgement == Rating::Miss) return std::nullopt;
  return time + e->offset;
}

rt::Value ReplayPlayback::findByTime(double time) const {
  const Entry* e = find(time, -1);
  return e && e->sound && notes_ ? notes_->get(e->index) : rt::Value();
}

int32_t ReplayPlayback::findByTimeIndex(double time) const {
  const Entry* e = find(time, -1);
  return e && e->sound ? e->index : -1;
}

}  // namespace game

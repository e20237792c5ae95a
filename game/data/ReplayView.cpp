/*
 * Turns a loosely typed record into typed values, looking each key up again on every call, so
 * nothing read is cached and a later change to the record shows at once. Counts cover every
 * element of a list, malformed ones included, so an index below the count can still read as none.
 * Analysed presses come from one of two sources, which anaSource picks before anaCount and ana
 * branch on it, and both end as the same AnaEntry.
 */
#include "game/data/ReplayView.h"

#include "game/data/WholeCount.h"

namespace game {

namespace {

// The first N elements of a list when each is a number.
template <size_t N>
std::optional<std::array<double, N>> leadingNumbers(const rt::Value& v) {
  auto* list = v.as<rt::Array>();
  // A longer list passes and its extra elements are ignored; a shorter one is refused here, which
  // keeps the loop below within bounds.
  if (!list || list->items.size() < N) return std::nullopt;
  std::array<double, N> numbers{};
  for (size_t k = 0; k < N; ++k) {
    if (!list->items[k].isNumber()) return std::nullopt;
    numbers[k] = list->items[k].asNumber();
  }
  return numbers;
}

std::optional<AnaEntry> fromLive(const Ana& a) {
  // The values follow the declaration order of AnaEntry's fields, so reordering that struct means
  // changing this line and the one in fromRecord.
  AnaEntry entry{a.hitTime(), std::nullopt, a.hit(), a.hitJudge(), a.key()};
  if (a.nearestNote()) entry.nearestNote = leadingNumbers<3>(rt::Value(a.nearestNote()));
  return entry;
}

std::optional<AnaEntry> fromRecord(const rt::Record& r) {
  rt::Value hitTime = r.get("hitTime"), hit = r.get("hit"), judge = r.get("hitJudge"), key = r.get("key");
  // All four kinds are checked before any value is taken out. "nearestNote" is not among them, so
  // a bad one leaves the rest of the entry usable.
  if (!hitTime.isNumber() || !hit.isBool() || !judge.isString() || !key.isNumber()) return std::nullopt;
  return AnaEntry{hitTime.asNumber(), leadingNumbers<3>(r.get("nearestNote")), hit.asBool(), judge.asString(),
                  wholeCount(key)};
}

}  // namespace

ReplayView::ReplayView(rt::Ref<rt::Record> record) : record_(std::move(record)) {}

// At most one of the two pointers is set, and neither owns what it points to: use the result at
// once rather than store it.
ReplayView::AnaSource ReplayView::anaSource() const {
  rt::Value ana = record_ ? record_->get("ana") : rt::Value();
  if (auto* live = ana.as<Analysis>()) return {live, nullptr};
  if (auto* object = ana.as<rt::Record>()) return {nullptr, object->get("anaArray").as<rt::Array>()};
  return {};
}

const rt::Array* ReplayView::list(const char* key) const {
  return record_ ? record_->get(key).as<rt::Array>() : nullptr;
}

size_t ReplayView::noteCount() const {
  const rt::Array* notes = list("songNotes");
  return notes ? notes->items.size() : 0;
}

std::optional<std::array<double, 4>> ReplayView::note(size_t i) const {
  const rt::Array* notes = list("songNotes");
  if (!notes || i >= notes->items.size()) return std::nullopt;
  return leadingNumbers<4>(notes->items[i]);
}

size_t ReplayView::judgementCount() const {
  const rt::Array* judgements = list("songJudgements");
  return judgements ? judgements->items.size() : 0;
}

std::optional<std::string> ReplayView::judgement(size_t i) const {
  const rt::Array* judgements = list("songJudgements");
  if (!judgements || i >= judgements->items.size() || !judgements->items[i].isString()) return std::nullopt;
  return judgements->items[i].asString();
}

std::optional<int32_t> ReplayView::safeFrames() const {
  rt::Value sf = record_ ? record_->get("sf") : rt::Value();
  if (!sf.isNumber()) return std::nullopt;
  return wholeCount(sf);
}

size_t ReplayView::anaCount() const {
  AnaSource source = anaSource();
  if (source.live) return source.live->anaArray().size();
  return source.records ? source.records->items.size() : 0;
}

std::optional<AnaEntry> ReplayView::ana(size_t i) const {
  AnaSource source = anaSource();
  if (source.live) {
    // A null element of the live list is still counted by anaCount but reads as none.
    if (i >= source.live->anaArray().size() || !source.live->anaArray()[i]) return std::nullopt;
    return fromLive(*source.live->anaArray()[i]);
  }
  if (!source.records || i >= source.records->items.size()) return std::nullopt;
  const rt::Value& item = source.records->items[i];
  // The elements of a file-form list are told apart one by one, so live presses and plain records
  // may be mixed in it.
  if (auto* live = item.as<Ana>()) return fromLive(*live);
  if (auto* r = item.as<rt::Record>()) return fromRecord(*r);
  return std::nullopt;
}

}  // namespace game

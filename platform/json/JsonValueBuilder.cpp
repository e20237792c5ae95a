/*
 * Turns the parser's events into runtime values without recursion. Opening a container takes a
 * frame, key() picks the entry the next value fills, and closing a container builds the array or
 * record and hands it to put() as a value of the enclosing frame. With no frame open, put() stores
 * the root. An event that answers false ends the parse.
 */
#include "platform/json/JsonValueBuilder.h"

#include <iterator>
#include <limits>

namespace platform {

namespace {

// Below this many keys a linear search is cheaper than hashing.
constexpr size_t kIndexFrom = 16;

// 2147483647 stays an integer while 2147483648 becomes a double; past 2^53 the low digits can be
// lost.
rt::Value integerValue(int64_t i) {
  if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) return rt::Value(int32_t(i));
  return rt::Value(double(i));
}

}  // namespace

bool JsonValueBuilder::number_integer(Json::number_integer_t i) { return put(integerValue(i)); }

bool JsonValueBuilder::number_unsigned(Json::number_unsigned_t u) {
  if (u <= uint64_t(std::numeric_limits<int32_t>::max())) return put(rt::Value(int32_t(u)));
  return put(rt::Value(double(u)));
}

bool JsonValueBuilder::put(rt::Value v) {
  if (depth_ == 0) {
    root_ = std::move(v);
    return true;
  }
  Frame& f = top();
  if (f.isObject) f.entries[f.slot].second = std::move(v);
  else f.items.push_back(std::move(v));
  return true;
}

bool JsonValueBuilder::open(bool isObject) {
  if (depth_ >= size_t(maxDepth_)) {
    // Tells this stop from a syntax error, which arrives through parse_error().
    depthExceeded_ = true;
    return false;
  }
  if (depth_ == frames_.size()) frames_.emplace_back();
  Frame& f = frames_[depth_++];
  f.isObject = isObject;
  return true;
}

bool JsonValueBuilder::start_object(std::size_t) { return open(true); }

bool JsonValueBuilder::start_array(std::size_t) { return open(false); }

// A repeated key gives back its first slot, so {"a":1,"b":2,"a":3} ends as a=3, b=2, in that
// order.
size_t JsonValueBuilder::slotFor(Frame& f, std::string& k) {
  if (f.index.empty() && f.entries.size() >= kIndexFrom) {
    for (size_t i = 0; i < f.entries.size(); ++i) f.index.emplace(f.entries[i].first, i);
  }
  if (!f.index.empty()) {
    auto it = f.index.find(k);
    if (it != f.index.end()) return it->second;
    // Has to copy k before the move below empties it.
    f.index.emplace(k, f.entries.size());
  } else {
    for (size_t i = 0; i < f.entries.size(); ++i)
      if (f.entries[i].first == k) return i;
  }
  f.entries.emplace_back().first = std::move(k);  // the value comes next
  return f.entries.size() - 1;
}

bool JsonValueBuilder::key(Json::string_t& k) {
  Frame& f = top();
  f.slot = slotFor(f, k);
  return true;
}

bool JsonValueBuilder::end_object() {
  Frame& f = top();
  auto record = rt::newRecord();
  record->setEntries(std::vector<rt::Record::Entry>(std::make_move_iterator(f.entries.begin()),
                                                    std::make_move_iterator(f.entries.end())));
  f.entries.clear();
  f.index.clear();
  // Closed before put(), so the record lands in its parent's frame and not in its own.
  --depth_;
  return put(rt::Value(record));
}

bool JsonValueBuilder::end_array() {
  Frame& f = top();
  auto array =
      rt::newArray(std::vector<rt::Value>(std::make_move_iterator(f.items.begin()), std::make_move_iterator(f.items.end())));
  f.items.clear();
  --depth_;
  return put(rt::Value(array));
}

bool JsonValueBuilder::parse_error(std::size_t position, const std::string& lastToken,
                                   const nlohmann::detail::exception& e) {
  errorPosition_ = position;
  errorMessage_ = e.what();
  errorToken_ = lastToken;
  return false;
}

}  // namespace platform

/*
 * Implements the insertion-ordered record and the dynamic array. Record lookups walk the entries
 * comparing names, so their cost grows with the number of fields. The array's search, copy, splice
 * and text go through the virtual length(), get() and erase(), so they also work on a live view
 * that overrides those, while set, pop, insert and erase here change `items` directly.
 */
#include "runtime/Record.h"

#include "runtime/TextForm.h"

namespace rt {

// The pointer aims into entries_, so adding, removing or replacing fields can leave it dangling;
// get() hands out a copy instead.
const Value* Record::find(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

Value Record::get(std::string_view name) const {
  const Value* v = find(name);
  return v ? *v : Value();
}

void Record::set(std::string_view name, Value v) {
  // An existing name keeps its place in the order; one that was removed and is set again goes to
  // the end.
  for (auto& e : entries_) {
    if (e.first == name) {
      e.second = std::move(v);
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::move(v));
}

bool Record::remove(std::string_view name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == name) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<std::string> Record::keys() const {
  std::vector<std::string> k;
  k.reserve(entries_.size());
  for (const auto& e : entries_) k.push_back(e.first);
  return k;
}

std::string Record::toString() const {
  // Counts this nesting level, so a record that contains itself ends in "{...}" instead of
  // recursing forever.
  textform::Guard guard;
  if (guard.tooDeep()) return "{...}";
  std::string s = "{";
  bool first = true;
  for (const auto& e : entries_) {
    s += first ? " " : ", ";
    first = false;
    if (!guard.append(s, e.first + " : " + e.second.toString())) {
      s += "...";
      break;
    }
  }
  // With no fields `first` is still true and the text is "{}"; otherwise it reads like "{ a : 1, b
  // : 2 }".
  s += first ? "}" : " }";
  return s;
}

void Array::set(int32_t i, Value v) {
  if (i < 0) return;
  // Setting index 5 of a two-element array makes six elements, with nulls at 2 to 4.
  if (size_t(i) >= items.size()) items.resize(size_t(i) + 1);
  items[size_t(i)] = std::move(v);
}

Value Array::pop() {
  if (items.empty()) return Value();
  Value v = std::move(items.back());
  items.pop_back();
  return v;
}

namespace {
// A position counted from the end when negative, held within 0..length.
int32_t clampPosition(int32_t pos, int32_t length) {
  // With length 5, -2 gives 3, -9 gives 0 and 7 gives 5.
  if (pos < 0) pos = pos < -length ? 0 : length + pos;
  return pos > length ? length : pos;
}
}  // namespace

void Array::insert(int32_t pos, Value v) {
  pos = clampPosition(pos, length());
  items.insert(items.begin() + pos, std::move(v));
}

void Array::erase(int32_t from, int32_t to) {
  const int32_t n = length();
  from = from < 0 ? 0 : from;
  to = to > n ? n : to;
  // A `from` at or past the end, or not below `to`, leaves an empty range and removes nothing.
  if (from < to) items.erase(items.begin() + from, items.begin() + to);
}

bool Array::remove(const Value& v) {
  int32_t i = indexOf(v);
  if (i < 0) return false;
  removeAt(i);
  return true;
}

Ref<Array> Array::splice(int32_t pos, int32_t len) {
  Ref<Array> removed = New<Array>();
  const int32_t n = length();
  pos = clampPosition(pos, n);
  if (len <= 0) return removed;
  // Comparing len with the room left keeps pos + len from overflowing: with n 5, pos 3 and a huge
  // len, end is 5.
  const int32_t end = len > n - pos ? n : pos + len;
  // The elements must be copied out before erase() drops them from this array.
  for (int32_t i = pos; i < end; ++i) removed->items.push_back(get(i));
  erase(pos, end);
  return removed;
}

int32_t Array::indexOf(const Value& v) const {
  const int32_t n = length();
  for (int32_t i = 0; i < n; ++i)
    if (get(i) == v) return i;
  return -1;
}

std::vector<Value> Array::values() const {
  std::vector<Value> out;
  const int32_t n = length();
  out.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(get(i));
  return out;
}

std::string Array::toString() const {
  textform::Guard guard;
  if (guard.tooDeep()) return "[...]";
  std::string s = "[";
  const int32_t n = length();
  for (int32_t i = 0; i < n; ++i) {
    if (i) s += ",";
    if (!guard.append(s, get(i).toString())) {
      s += "...";
      break;
    }
  }
  return s + "]";
}

}  // namespace rt

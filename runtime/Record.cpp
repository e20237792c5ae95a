#include "runtime/Record.h"

#include "runtime/TextForm.h"

namespace rt {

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
  s += first ? "}" : " }";
  return s;
}

void Array::set(int32_t i, Value v) {
  if (i < 0) return;
  if (size_t(i) >= items.size()) items.resize(size_t(i) + 1);
  items[size_t(i)] = std::move(v);
}

std::string Array::toString() const {
  textform::Guard guard;
  if (guard.tooDeep()) return "[...]";
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += ",";
    if (!guard.append(s, items[i].toString())) {
      s += "...";
      break;
    }
  }
  return s + "]";
}

}  // namespace rt

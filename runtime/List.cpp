/*
 * Removes list values from the front or by equality and builds the text form, in which a guard
 * limits nesting and can cut the text short with "...".
 */
#include "runtime/List.h"

#include "runtime/TextForm.h"

namespace rt {

Value List::pop() {
  if (items.empty()) return Value();
  // Moved out first, because pop_front destroys the element.
  Value v = std::move(items.front());
  items.pop_front();
  return v;
}

bool List::remove(const Value& v) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (*it == v) {
      items.erase(it);
      return true;
    }
  }
  return false;
}

std::string List::toString() const {
  textform::Guard guard;
  if (guard.tooDeep()) return "{...}";
  std::string s = "{";
  bool first = true;
  for (const auto& v : items) {
    if (!first) s += ", ";
    first = false;
    if (!guard.append(s, v.toString())) {
      s += "...";
      break;
    }
  }
  return s + "}";
}

}  // namespace rt

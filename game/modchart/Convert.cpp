/*
 * Walks a Lua value or a host value recursively and builds its counterpart on the other side. One
 * Budget goes by reference through every level, so its counts and its path of open containers
 * cover the whole conversion. A Lua table is walked first to choose between array and record, then
 * again to convert it. On return, reading from Lua leaves the stack as it was, and writing to Lua
 * leaves one more value on it.
 */
#include "game/modchart/Convert.h"

#include <algorithm>
#include <cmath>

#include "game/modchart/ScriptLines.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace game {

using platform::LuaState;

namespace {

// The fullest level is in arrayToLua and objectToLua, which hold a table, a key and a value at
// once: three slots.
constexpr int STACK_PER_LEVEL = 4;

// The finite test is needed because infinity equals its own floor.
bool wholeNumber(double d) { return std::isfinite(d) && std::floor(d) == d; }

}  // namespace

// A container costs one besides its contents, so the table {1, 2, 3} spends four.
bool Convert::Budget::spend() {
  if (values_ >= VALUE_LIMIT) {
    report("values");
    return false;
  }
  ++values_;
  return true;
}

bool Convert::Budget::spendText(size_t bytes) {
  // text_ never exceeds the limit, so this subtraction cannot wrap, while text_ + bytes could.
  if (bytes > TEXT_LIMIT - text_) {
    values_ = VALUE_LIMIT;  // what follows converts as null too
    report("text bytes");
    return false;
  }
  text_ += bytes;
  return true;
}

// Call leave() only after this returned true, because a refusal pushes nothing onto the path.
bool Convert::Budget::enter(const void* container) {
  if (int(path_.size()) >= DEPTH_LIMIT) {
    report("levels");
    return false;
  }
  // The path holds only containers still open, so a table shared by two sibling slots converts
  // twice and only a cycle is cut, without a report.
  if (std::find(path_.begin(), path_.end(), container) != path_.end()) return false;
  path_.push_back(container);
  return true;
}

void Convert::Budget::leave() { path_.pop_back(); }

void Convert::Budget::report(const char* what) {
  if (reported_) return;
  reported_ = true;
  GX_SCRIPT_LINE("value conversion stopped",
                 std::string("value conversion stopped: more than the limit of ") + what + "; the rest is null");
}

rt::Value Convert::fromLua(LuaState& l, int index) {
  Budget budget;
  return fromLua(l, index, budget);
}

rt::Value Convert::fromLua(LuaState& l, int index, Budget& budget) {
  if (!budget.spend()) return {};
  switch (l.type(index)) {
    case LuaState::Type::None:
    case LuaState::Type::Nil: return {};
    case LuaState::Type::Boolean: return rt::Value(l.toBoolean(index));
    case LuaState::Type::Number: return rt::Value(l.toNumber(index));
    case LuaState::Type::String: {
      // The size is charged from the view before the bytes are copied.
      const std::string_view text = l.toText(index);
      if (!budget.spendText(text.size())) return {};
      return rt::Value(std::string(text));
    }
    case LuaState::Type::Table: return fromLuaTable(l, index, budget);
    default:
      GX_SCRIPT_LINE("return value not supported", "return value not supported\n");
      return {};
  }
}

// Every key's text counts against the budget, whatever made it.
std::string Convert::keyText(LuaState& l, int index, Budget& budget) {
  // The type is tested first because Lua's own string read turns a number key into text in place,
  // which upsets a table walk.
  if (l.type(index) == LuaState::Type::String) {
    const std::string_view text = l.toText(index);
    return budget.spendText(text.size()) ? std::string(text) : std::string();
  }
  std::string text;
  switch (l.type(index)) {
    case LuaState::Type::Number: text = rt::numberToString(l.toNumber(index)); break;
    case LuaState::Type::Boolean: text = l.toBoolean(index) ? "true" : "false"; break;
    default: text = fromLua(l, index, budget).toString(); break;
  }
  return budget.spendText(text.size()) ? text : std::string();
}

rt::Value Convert::fromLuaTable(LuaState& l, int index, Budget& budget) {
  // A relative index such as -1 would point elsewhere once the walk pushes keys.
  const int t = l.absIndex(index);
  if (!l.checkStack(STACK_PER_LEVEL)) {
    budget.report("stack slots");
    return {};
  }
  if (!budget.enter(l.toPointer(t))) return {};
  // First walk: whole-number keys only? Their count and the largest.
  bool whole = true;
  double largest = 0;
  int64_t positive = 0;
  l.pushNil();
  while (l.next(t)) {
    const bool number = l.type(-2) == LuaState::Type::Number;
    const double k = number ? l.toNumber(-2) : 0;
    if (!number || !wholeNumber(k)) {
      whole = false;
      // Leaving the walk early must drop the key too; a normal step pops only the value, as next()
      // needs the key to go on.
      l.pop(2);
      break;
    }
    if (k >= 1) {
      ++positive;
      largest = std::max(largest, k);
    }
    l.pop(1);
  }
  rt::Value result;
  // A sparse or huge key set stays a record, so no key makes a huge array.
  if (whole && largest <= 2.0 * double(positive) && largest <= ARRAY_KEY_LIMIT) {
    std::vector<rt::Value> items(static_cast<size_t>(largest));
    l.pushNil();
    while (l.next(t)) {
      const double k = l.toNumber(-2);
      if (k >= 1 && k <= largest) items[size_t(k) - 1] = fromLua(l, -1, budget);
      l.pop(1);
    }
    result = rt::Value(rt::newArray(std::move(items)));
  } else {
    rt::Ref<rt::Record> record = rt::newRecord();
    l.pushNil();
    while (l.next(t)) {
      std::string name = keyText(l, -2, budget);
      // A key refused for its length comes back as empty text, so this test must come before
      // set().
      if (budget.exhausted()) {  // the rest would only be null
        l.pop(2);
        break;
      }
      record->set(name, fromLua(l, -1, budget));
      l.pop(1);
    }
    result = rt::Value(record);
  }
  budget.leave();
  return result;
}

void Convert::toLua(LuaState& l, const rt::Value& value) {
  Budget budget;
  toLua(l, value, budget);
}

void Convert::toLua(LuaState& l, const rt::Value& value, Budget& budget) {
  if (!l.checkStack(STACK_PER_LEVEL)) {
    budget.report("stack slots");
    // Not even a nil is sure to fit here, so the promise of one pushed value can only be broken by
    // throwing.
    throw rt::Error("Lua stack overflow while converting a value");
  }
  if (!budget.spend()) {
    l.pushNil();
    return;
  }
  switch (value.kind()) {
    case rt::Value::Kind::Null: l.pushNil(); return;
    case rt::Value::Kind::Bool: l.pushBoolean(value.asBool()); return;
    case rt::Value::Kind::Int: l.pushInteger(value.asInt()); return;
    case rt::Value::Kind::Float: l.pushNumber(value.asFloat()); return;
    case rt::Value::Kind::String: l.pushText(value.asString()); return;
    case rt::Value::Kind::Object: break;
  }
  if (value.objectKind() == rt::ObjectKind::Array) return arrayToLua(l, value, budget);
  if (value.objectKind() == rt::ObjectKind::Record) return objectToLua(l, value, budget);
  GX_SCRIPT_LINE("vantor value not supported", "vantor value not supported\n");
  l.pushNil();
}

void Convert::arrayToLua(LuaState& l, const rt::Value& value, Budget& budget) {
  const auto* array = value.as<rt::Array>();
  if (!array || !budget.enter(array)) {
    l.pushNil();
    return;
  }
  const int32_t n = array->length();
  l.newTable(n, 0);
  const int t = l.top();
  for (int32_t i = 0; i < n; ++i) {
    // Host index 0 becomes Lua key 1. A null item leaves a gap: [5, null, 7] fills keys 1 and 3.
    l.pushInteger(i + 1);
    toLua(l, array->get(i), budget);
    l.setTable(t);
  }
  budget.leave();
}

void Convert::objectToLua(LuaState& l, const rt::Value& value, Budget& budget) {
  const auto* record = value.as<rt::Record>();
  if (!record || !budget.enter(record)) {
    l.pushNil();
    return;
  }
  // Only a size hint; the clamp also keeps the count within int.
  l.newTable(0, int(std::min<size_t>(record->size(), size_t(VALUE_LIMIT))));
  const int t = l.top();
  for (const auto& entry : record->entries()) {
    l.pushText(entry.first);
    toLua(l, entry.second, budget);
    // A nil value would be no entry; rawset refuses none.
    l.setTable(t);
  }
  budget.leave();
}

}  // namespace game

/*
 * Tests two crossings between Lua and the host. checkLuaValues reads the input as a small program
 * that builds linked tables, converts the first one to a host value, back and again, measures each
 * result against the limits in Convert, and then passes tables through a host function.
 * checkLuaConvert compares a text conversion with an expectation worked out here. The building
 * steps share one Lua stack, where the tables sit at fixed positions above base.
 */
#include "fuzz/LuaBridgeCheck.h"

#include <cmath>
#include <vector>

#include "game/modchart/Convert.h"
#include "game/modchart/HostCatalogue.h"
#include "game/modchart/LuaHelper.h"
#include "game/modchart/ModchartState.h"
#include "platform/lua/LuaState.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace gxfuzz {

namespace {

using game::Convert;
using platform::LuaState;

constexpr int MAX_TABLES = 64;
constexpr size_t MAX_TEXT = 70000;

struct Shape {
  int depth = 0;
  int64_t values = 0;
  size_t text = 0;  // bytes of text values and record keys
};

// Null slots of an array take no budget (a key set may leave holes); every
// other value does.
void measure(const rt::Value& v, int depth, Shape& shape) {
  if (v.isNull()) return;
  ++shape.values;
  shape.depth = std::max(shape.depth, depth);
  if (v.isString()) shape.text += v.asString().size();
  if (auto* a = v.as<rt::Array>()) {
    for (int32_t i = 0; i < a->length(); ++i) measure(a->get(i), depth + 1, shape);
  } else if (auto* r = v.as<rt::Record>()) {
    for (const auto& e : r->entries()) {
      shape.text += e.first.size();
      measure(e.second, depth + 1, shape);
    }
  }
}

std::string bounded(const rt::Value& v, const char* what) {
  Shape shape;
  measure(v, 0, shape);
  if (shape.depth > Convert::DEPTH_LIMIT)
    return std::string(what) + ": " + std::to_string(shape.depth) + " levels";
  // measure counts the root as a value as well, so one more than the limit is let through.
  if (shape.values > Convert::VALUE_LIMIT + 1)
    return std::string(what) + ": " + std::to_string(shape.values) + " values";
  if (shape.text > Convert::TEXT_LIMIT) return std::string(what) + ": " + std::to_string(shape.text) + " bytes of text";
  return "";
}

// Hands out the input front to back and never runs past its end: a spent reader gives byte 0 and
// empty text, and with 3 bytes left text(8) gives 3.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool done() const { return at_ >= in_.size(); }
  uint8_t byte() { return done() ? 0 : uint8_t(in_[at_++]); }
  std::string_view text(size_t n) {
    n = std::min(n, in_.size() - std::min(at_, in_.size()));
    std::string_view t = in_.substr(at_, n);
    at_ += n;
    return t;
  }

 private:
  std::string_view in_;
  size_t at_ = 0;
};

// Takes a value byte, then a selector: 5 and 8 give 5.5, as 8 % 7 is 1. Each key is a finite
// number or a text, because Lua raises an error when a table is set at nil or NaN.
void pushKey(LuaState& l, Reader& r) {
  const uint8_t b = r.byte();
  switch (r.byte() % 7) {
    case 0: l.pushNumber(b); break;
    case 1: l.pushNumber(b + 0.5); break;
    case 2: l.pushNumber(1e9 * (b + 1)); break;
    case 3: l.pushNumber(0); break;
    case 4: l.pushNumber(-double(b)); break;
    // Doubles have no odd integers above 2^53, so neighbouring bytes can meet in one key: b = 1
    // rounds back to 2^53.
    case 5: l.pushNumber(std::ldexp(1.0, 53) + b); break;
    default: l.pushText(r.text(b % 8)); break;
  }
}

void pushValue(LuaState& l, Reader& r, int base, int tables) {
  const uint8_t b = r.byte();
  switch (r.byte() % 5) {
    case 0: l.pushNumber(b * 0.25); break;
    case 1: l.pushBoolean(b & 1); break;
    case 2: l.pushText(std::string(std::min<size_t>(size_t(b) * 300, MAX_TEXT), char('a' + b % 26))); break;
    case 3: l.pushText(r.text(b % 16)); break;
    // Any table made so far may be the value, the target itself included, so the tables can form
    // cycles.
    default: l.pushValue(base + 1 + b % tables); break;
  }
}

}  // namespace

std::string checkLuaValues(std::string_view input) {
  rt::setTraceSink([](std::string_view) {});
  rt::Ref<LuaState> l = rt::New<LuaState>();
  l->setHostHandler(&game::Lua_helper::callback_handler);
  std::string problem;
  const int status = l->protectedRun([&](LuaState& s) {
    game::Lua_helper::add_callback(s, "probe", rt::fn([](rt::Args a) { return a.empty() ? rt::Value() : a[0]; }));
    const int base = s.top();
    // Room for every table, plus 8 slots for keys, values and the call below.
    s.checkStack(MAX_TABLES + 8);
    // One table exists before the loop, so the remainders by tables never divide by zero and empty
    // input still has a value to convert.
    s.newTable();
    int tables = 1;
    Reader r(input);
    while (!r.done()) {
      const uint8_t op = r.byte();
      // Once 64 tables exist, an op divisible by 4 falls through and sets an entry instead.
      if (op % 4 == 0 && tables < MAX_TABLES) {
        s.newTable();
        ++tables;
        continue;
      }
      // An absolute position, which stays right after the key and value are pushed: with 3 tables,
      // byte 7 picks base + 2.
      const int target = base + 1 + r.byte() % tables;
      pushKey(s, r);
      pushValue(s, r, base, tables);
      s.setTable(target);
    }
    const int height = s.top();
    const rt::Value first = Convert::fromLua(s, base + 1);
    problem = bounded(first, "from Lua");
    if (!problem.empty()) return;
    Convert::toLua(s, first);
    const rt::Value again = Convert::fromLua(s, -1);
    s.pop();
    problem = bounded(again, "back from Lua");
    if (!problem.empty()) return;
    s.pushHostFunction("probe");
    s.pushValue(base + 1);
    s.pushValue(base + 1 + (tables - 1));
    if (s.call(2, 1) != 0) {
      problem = "the host call failed: " + std::string(s.toText(-1));
      return;
    }
    s.pop();
    // The conversions and the call must each leave the stack as they found it, once their one
    // result is popped.
    if (s.top() != height) problem = "the stack moved from " + std::to_string(height) + " to " + std::to_string(s.top());
  });
  rt::setTraceSink(nullptr);
  // A more exact problem found inside the run is kept.
  if (status != 0 && problem.empty()) problem = "the protected run failed";
  return problem;
}

std::string checkLuaConvert(std::string_view input) {
  if (input.empty()) return "";
  static const char* const kinds[] = {"int", "float", "bool"};
  const char* kind = kinds[uint8_t(input[0]) % 3];
  const std::string text(input.substr(1));
  // No constructor runs, so convert is tested on a bare instance; host must outlive the raw
  // pointer taken from it.
  const rt::Value host = rt::createEmptyInstance(game::ModchartState::staticClass().value());
  auto* modchart = host.as<game::ModchartState>();
  if (!modchart) return "no host";
  const rt::Value got = modchart->convert(rt::Value(text), rt::Value(kind));
  if (kind[0] == 'i') {
    const auto expected = rt::parseInt(text);
    if (expected ? !(got == rt::Value(*expected)) : !got.isNull()) return "int: " + got.toString();
    return "";
  }
  if (kind[0] == 'b') return got == rt::Value(text == "true") ? "" : "bool: " + got.toString();
  if (!got.isNumber()) return "float: not a number";
  const double d = got.asNumber();
  // Works out whether a decimal number starts the text: white space, one optional sign, then a
  // digit or a point with a digit after it. " -.5" and "1e5" count, "-." and "--1" do not.
  size_t i = text.find_first_not_of(" \t\n\r\v\f");
  if (i != std::string::npos && (text[i] == '+' || text[i] == '-')) ++i;
  const bool decimal = i != std::string::npos && i < text.size() &&
                       ((text[i] >= '0' && text[i] <= '9') ||
                        (text[i] == '.' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9'));
  if (!decimal && !std::isnan(d)) return "float: " + got.toString() + " from a text without a decimal number";
  if (decimal && std::isnan(d)) return "float: NaN from a decimal number";
  const rt::Value raw[] = {got};
  const game::HostArgs args("W", rt::Args(raw));
  // NaN reaches this point too, so the whole parameter must agree with toInt32Field for it as
  // well.
  if (args.whole(0) != rt::toInt32Field(d)) return "whole parameter: " + std::to_string(args.whole(0));
  return "";
}

}  // namespace gxfuzz

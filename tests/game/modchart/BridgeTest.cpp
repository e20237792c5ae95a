// The value bridge both ways, the call handler's argument rules and the
// parameter kinds of the host functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/modchart/Convert.h"
#include "game/modchart/HostCatalogue.h"
#include "game/modchart/LuaHelper.h"
#include "runtime/Record.h"
#include "tests/game/modchart/ModchartFixture.h"

namespace {

using game::ModchartState;

// Adds a host function that records what it receives, so that tests can inspect values after they
// have crossed from Lua.
class BridgeTest : public gametest::ModchartTest {
 protected:
  // Registers "probe", which keeps its arguments and gives back the first.
  void addProbe() {
    // Needs the interpreter, so call start() first. The callback captures this, so the fixture has
    // to outlive the last call to probe.
    ASSERT_EQ(ModchartState::lua->protectedRun([this](platform::LuaState& s) {
      game::Lua_helper::add_callback(s, "probe", rt::fn([this](rt::Args a) -> rt::Value {
        probed.assign(a.begin(), a.end());
        return a.empty() ? rt::Value() : a[0];
      }));
    }), 0);
  }
  // Arguments of the latest call that reached probe; each such call replaces them all.
  std::vector<rt::Value> probed;
};

TEST_F(BridgeTest, GlobalsReadBackByType) {
  start("s = '12.5'; t = 'true'; n = 3; arr = {10, 20, 30}; mixed = {x = 1, [2] = 2}; empty = {}");
  // The requested type matters for text: "12.5" as bool is false and "true" is true, but the
  // number 3 asked for as bool stays 3. A null type asks for no conversion. Keys 1 to n make an
  // array, and so does an empty table.
  const std::tuple<const char*, const char*, std::string> table[] = {
      {"s", "float", "12.5"}, {"s", "bool", "false"}, {"t", "bool", "true"}, {"n", "bool", "3"},
      {"s", nullptr, "12.5"}, {"arr", nullptr, "[10,20,30]"}, {"empty", nullptr, "[]"},
  };
  for (const auto& [name, type, expected] : table) {
    SCOPED_TRACE(std::string(name) + " " + (type ? type : "null"));
    EXPECT_EQ(global(name, type).toString(), expected);
  }
  // Kept in a local because record is a bare pointer to the object this value holds.
  const rt::Value mixed = global("mixed");
  auto* record = mixed.as<rt::Record>();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->get("x"), rt::Value(1));
  // One key that is not an array index turns the whole table into a Record, where the number 2
  // becomes the text key "2".
  EXPECT_EQ(record->get("2"), rt::Value(2));
  // The host's true reads back as the number 1.
  host->setVar("downscroll", rt::Value(true));
  EXPECT_EQ(global("downscroll", "float"), rt::Value(1));
}

TEST_F(BridgeTest, ConvertReadsTextAsAsked) {
  start("");
  // As float, " 7x" skips the blank and stops at the x, and "0x10" stops after its first 0, while
  // as int the same text is read as hexadecimal 16. Words such as "inf" give NaN, and text without
  // digits gives null as int. Only the exact spelling "true" is true, and an unknown type returns
  // the text unchanged.
  const std::tuple<const char*, const char*, std::string> table[] = {
      {"12.5", "float", "12.5"}, {" 7x", "float", "7"},   {"inf", "float", "nan"}, {"nan", "float", "nan"},
      {"0x10", "float", "0"},    {"0x10", "int", "16"},   {" -7", "int", "-7"},    {"abc", "int", "null"},
      {"true", "bool", "true"},  {"True", "bool", "false"}, {"x", "other", "x"},
  };
  for (const auto& [text, type, expected] : table) {
    SCOPED_TRACE(std::string(text) + " as " + type);
    EXPECT_EQ(host->convert(rt::Value(text), rt::Value(type)).toString(), expected);
  }
}

TEST_F(BridgeTest, TheCallHandlersArgumentRules) {
  start("");
  addProbe();
  // Six arguments are refused before probe runs; five, the limit, go through. That second call is
  // the one that fills probed.
  ASSERT_EQ(run("ok6, err6 = pcall(probe, 1, 2, 3, 4, 5, 6); r5 = probe(1, 2, 3, 4, 5)"), 0);
  EXPECT_EQ(global("ok6"), rt::Value(false));
  EXPECT_EQ(global("err6"), rt::Value("> 5 arguments is not supported"));
  EXPECT_EQ(probed.size(), 5u);
  EXPECT_EQ(global("r5"), rt::Value(1));
  // The table makes the trip twice, to the host as an array and back to Lua as the result.
  ASSERT_EQ(run("r = probe({1, 2}, 'x')"), 0);
  ASSERT_EQ(probed.size(), 2u);
  EXPECT_EQ(probed[0].toString(), "[1,2]");
  EXPECT_EQ(probed[1], rt::Value("x"));
  EXPECT_EQ(global("r").toString(), "[1,2]");
  // A host function that gives nothing gives nil.
  ASSERT_EQ(run("nothing = setActorX(1, 'dad')"), 0);
  EXPECT_TRUE(global("nothing").isNull());
}

TEST_F(BridgeTest, ParameterKinds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // W cuts toward zero, and NaN or a number too large for 32 bits gives the lowest int32; text is
  // not parsed, so "5" gives 0. B takes 0.5 as false but 2 as true. T writes a whole number
  // without a fraction and keeps nil as null.
  const std::tuple<const char*, rt::Value, std::string> table[] = {
      {"W", rt::Value(10.9), "10"},         {"W", rt::Value(-3.7), "-3"},       {"W", rt::Value(nan), "-2147483648"},
      {"W", rt::Value(1e10), "-2147483648"}, {"W", rt::Value("5"), "0"},         {"B", rt::Value(0.5), "false"},
      {"B", rt::Value(2), "true"},          {"B", rt::Value(true), "true"},      {"T", rt::Value(2.5), "2.5"},
      {"T", rt::Value(2), "2"},             {"T", rt::Value(), "null"},          {"N", rt::Value(), "0"},
      {"N", rt::Value(1.25), "1.25"},
  };
  for (const auto& [kind, value, expected] : table) {
    SCOPED_TRACE(std::string(kind) + " " + value.toString());
    const rt::Value raw[] = {value};
    EXPECT_EQ(game::HostArgs(kind, rt::Args(raw)).operator[](0).toString(), expected);
  }
  // Missing arguments: 0, false, null text.
  game::HostArgs missing("NWBT", rt::Args());
  // The kind string has one letter per position, so "NWBT" describes four parameters even though
  // none was passed.
  EXPECT_EQ(missing.num(0), 0);
  EXPECT_EQ(missing.whole(1), 0);
  EXPECT_FALSE(missing.flag(2));
  EXPECT_FALSE(missing.hasText(3));
}

TEST_F(BridgeTest, TablesAreBounded) {
  // Each global is a shape that a simple conversion would handle badly: a huge index, keys below
  // 1, a table inside itself, a table used twice, very deep nesting, a zero byte in text and a
  // fractional key.
  start("huge = {[1e9] = 1}\nzero = {[0] = 'a', 'b'}\nneg = {[-1] = 'a', [1] = 'b', [2] = 'c'}\n"
        "self = {}; self.me = self\nshared = {}; pair = {shared, shared}\n"
        "deep = {}; local t = deep; for i = 1, 10000 do t.next = {}; t = t.next end\n"
        "nul = 'a\\0b'\nhalf = {[1] = 1, [2.5] = 2}");
  const rt::Value hugeValue = global("huge");
  auto* huge = hugeValue.as<rt::Record>();
  ASSERT_TRUE(huge);
  // As an array this single entry would need a billion slots, so the table becomes a Record
  // instead.
  EXPECT_EQ(huge->get("1000000000"), rt::Value(1));
  // Arrays start at key 1, and entries at 0 or below are dropped, here and in neg.
  EXPECT_EQ(global("zero").toString(), "[b]");
  EXPECT_EQ(global("neg").toString(), "[b,c]");
  const rt::Value selfValue = global("self");
  auto* self = selfValue.as<rt::Record>();
  ASSERT_TRUE(self);
  // A table met again inside itself becomes null, which ends the recursion. The same table in two
  // sibling slots is no cycle, so pair below gets it twice.
  EXPECT_TRUE(self->get("me").isNull());
  EXPECT_EQ(global("pair").toString(), "[[],[]]");
  // Empties the collected log, so that the count below covers the deep table alone.
  takeLines();
  rt::Value deep = global("deep");
  int depth = 0;
  // Counts the records along the chain: of the 10000 nested levels, exactly DEPTH_LIMIT arrive,
  // with one log line for the cut.
  for (rt::Value v = deep; v.as<rt::Record>(); v = v.as<rt::Record>()->get("next")) ++depth;
  EXPECT_EQ(depth, game::Convert::DEPTH_LIMIT);
  EXPECT_EQ(takeLines().size(), 1u);
  // The length 3 is given explicitly because a plain C string would end at the zero byte.
  EXPECT_EQ(global("nul").asString(), std::string("a\0b", 3));
  const rt::Value halfValue = global("half");
  auto* half = halfValue.as<rt::Record>();
  ASSERT_TRUE(half);
  // The key 2.5 rules out an array, so the key 1 turns into text as well.
  EXPECT_EQ(half->get("2.5"), rt::Value(2));
  EXPECT_EQ(half->get("1"), rt::Value(1));
}

TEST_F(BridgeTest, TextSharedByManySlotsIsBoundedByItsCopies) {
  // Lua keeps one copy of the string for every slot; the host would copy it
  // forty times.
  start("big = string.rep('x', 1048576)\nmany = {}\nfor i = 1, 40 do many[i] = big end\n"
        "keys = {}\nfor i = 1, 40 do keys[big .. i] = i end");
  takeLines();
  const rt::Value manyValue = global("many");
  auto* many = manyValue.as<rt::Array>();
  ASSERT_TRUE(many);
  ASSERT_EQ(many->length(), 40);
  // Each string is 1048576 bytes, or 1 << 20, so the shift gives the number of whole copies that
  // fit in the limit.
  const size_t whole = game::Convert::TEXT_LIMIT >> 20;
  // Slots past the limit become null, but the array keeps its length of 40.
  for (int32_t i = 0; i < 40; ++i)
    EXPECT_EQ(many->get(i).isNull(), size_t(i) >= whole) << i;
  EXPECT_EQ(takeLines().size(), 1u);
  // Keys count toward the limit too. An entry whose key no longer fits is left out entirely, with
  // no null in its place.
  const rt::Value keysValue = global("keys");
  auto* keys = keysValue.as<rt::Record>();
  ASSERT_TRUE(keys);
  EXPECT_EQ(keys->entries().size(), whole - 1);  // each key is a little over 1 MiB
  EXPECT_EQ(takeLines().size(), 1u);
}

TEST_F(BridgeTest, HostValuesToLuaAreBounded) {
  start("function take(v) got = v; kind = type(v) end");
  rt::Ref<rt::Array> cyclic = rt::newArray({rt::Value(1)});
  cyclic->push(rt::Value(cyclic));
  EXPECT_EQ(hook("take", {rt::Value(cyclic)}), 0);
  // The element that refers to the array itself is not carried over, so only the 1 arrives.
  EXPECT_EQ(global("got").toString(), "[1]");
  // Takes the array's reference to itself away again, so the test leaves no cycle behind.
  cyclic->pop();
  rt::Ref<rt::Record> r = rt::newRecord();
  r->set("a", rt::Value(std::string("x\0y", 3)));
  r->set("n", rt::Value(2.5));
  EXPECT_EQ(hook("take", {rt::Value(r)}), 0);
  const rt::Value backValue = global("got");
  auto* back = backValue.as<rt::Record>();
  ASSERT_TRUE(back);
  // All three characters, the zero byte included, survive the way into Lua and back.
  EXPECT_EQ(back->get("a").asString().size(), 3u);
  EXPECT_EQ(back->get("n"), rt::Value(2.5));
  // A class instance crosses as nil.
  EXPECT_EQ(hook("take", {rt::Value(state)}), 0);
  EXPECT_EQ(global("kind"), rt::Value("nil"));
}

}  // namespace

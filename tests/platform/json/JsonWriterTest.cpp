// The compact writer: key order, number forms that read back exactly, what
// becomes null, class instances and dates, and the nesting cap.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>
#include <string>

#include "platform/json/Boot.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace jsontest {

// Parent with a single field. The instance test uses it to show that a parent's field is written
// too, after the fields of the class itself.
class Base : public rt::Object {
  GX_CLASS(Base, rt::Object)
 public:

 public:
  int32_t inherited = 7;
};

// Covers the field cases of one instance: a double, a text, a reference left null and a function.
// The null reference is written as null, while the function field is left out together with its
// name.
class Press : public Base {
  GX_CLASS(Press, Base)
 public:

 public:
  double time = 0;
  std::string judge;
  rt::Ref<rt::Array> note;
  rt::Ref<rt::Function> callback;  // functions are not data
  void construct() {}
};

GX_DEFINE_CLASS(Base, "test.json.Base") { c.field("inherited", &Base::inherited); }
// The order here is the order the instance test expects in the text: time, judge, note, then the
// inherited field. The callback is registered as well, so its absence from the text is the
// writer's doing and not a gap in the registration.
GX_DEFINE_CLASS(Press, "test.json.Press") {
  c.field("time", &Press::time).field("judge", &Press::judge).field("note", &Press::note).field("callback", &Press::callback);
}

}  // namespace jsontest

namespace {

using platform::JsonWriter;
using rt::Value;

// Builds a record from a braced list and keeps the order given, so a row with "z" before "a" can
// show that names are not sorted.
rt::Value record(std::vector<rt::Record::Entry> entries) {
  auto r = rt::newRecord();
  r->setEntries(std::move(entries));
  return rt::Value(r);
}

TEST(JsonWriter, ValuesAsCompactTextInTheirOrder) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    Value value;
    const char* text;
  };
  // Integers and doubles differ in the text: -12 has no point, while 1000.0 keeps its ".0". NaN
  // and the infinities have no JSON form and become null, as a bare function does. The byte 0xff
  // is not valid UTF-8 and comes out as U+FFFD, the bytes ef bf bd.
  const Row rows[] = {
      {Value(), "null"},
      {Value(true), "true"},
      {Value(-12), "-12"},
      {Value(1000.5), "1000.5"},
      {Value(1000.0), "1000.0"},  // a double stays a double
      {Value(0.1), "0.1"},
      {Value(1e21), "1e+21"},
      {Value(-1e-7), "-1e-07"},
      {Value(std::nan("")), "null"},
      {Value(inf), "null"},
      {Value(-inf), "null"},
      {Value("a \"quoted\"\n\x01"), R"("a \"quoted\"\n\u0001")"},
      {Value("bad \xff byte"), "\"bad \xef\xbf\xbd byte\""},
      {record({{"z", 1}, {"a", rt::Value(rt::newArray({1, 2.5, "x"}))}, {"m", record({})}}), R"({"z":1,"a":[1,2.5,"x"],"m":{}})"},
      {Value(rt::fn([](rt::Args) { return Value(); })), "null"},
  };
  for (const Row& row : rows) EXPECT_EQ(JsonWriter::write(row.value), row.text) << row.text;
}

TEST(JsonWriter, DoublesReadBackToTheSameBitsAndIntegersStayIntegers) {
  // A fixed seed gives the same values on every run, so a failing index can be reproduced.
  std::mt19937_64 engine(35);
  auto values = rt::newArray();
  for (int i = 0; i < 2000; ++i) {
    // Any 64 random bits taken as a double reach very large, very small and negative numbers
    // alike. NaN and infinity are skipped because they would be written as null and lose their
    // kind.
    double d = std::bit_cast<double>(engine());
    if (!std::isfinite(d)) continue;
    values->push(Value(d));
    // Even rounds give a whole double such as 41.0, which must come back as a double and not as an
    // integer; odd rounds give one such as 41.5.
    values->push(Value(double(int64_t(engine() % 100000)) + 0.5 * double(i % 2)));
    values->push(Value(int32_t(engine())));
  }
  const std::string text = JsonWriter::write(Value(values));
  const Value parsed = platform::JsonReader::parse(text);
  auto* back = parsed.as<rt::Array>();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->items.size(), values->items.size());
  for (size_t i = 0; i < values->items.size(); ++i) {
    const Value& want = values->items[i];
    const Value& got = back->items[i];
    ASSERT_EQ(got.kind(), want.kind()) << i << ": " << want.toString();
    // Comparing the bits is stricter than ==, which takes 0.0 and -0.0 for equal.
    if (want.isFloat()) ASSERT_EQ(std::bit_cast<uint64_t>(got.asFloat()), std::bit_cast<uint64_t>(want.asFloat())) << i;
    else ASSERT_EQ(got, want) << i;
  }
  EXPECT_EQ(JsonWriter::write(parsed), text);
}

TEST(JsonWriter, InstancesAreTheirFieldsAndDatesTheirLocalText) {
  const char* oldTz = std::getenv("TZ");
  // Copied before setenv, which may change the storage that getenv's pointer refers to.
  std::string saved = oldTz ? oldTz : "";
  // Dates are written in local time, so the zone is fixed: 1627581909000 ms is 18:05:09 on that
  // day only in UTC. tzset makes the C library take up the change.
  setenv("TZ", "UTC", 1);
  tzset();
  auto press = rt::New<jsontest::Press>();
  press->time = 12.5;
  press->judge = "good";
  press->callback = rt::fn([](rt::Args) { return Value(); });
  auto list = rt::newArray({Value(press), Value(rt::Date::fromTime(1627581909000))});
  EXPECT_EQ(JsonWriter::write(Value(list)),
            R"([{"time":12.5,"judge":"good","note":null,"inherited":7},"2021-07-29 18:05:09"])");
  // Puts the zone back for later tests, with an unset TZ kept distinct from an empty one.
  if (oldTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(JsonWriter, NestingStopsWhereTheReaderStops) {
  // The innermost empty list counts as level one and the loop adds depth - 1 lists around it, so
  // nested(3) is [[[]]].
  auto nested = [](int depth) {
    Value v = Value(rt::newArray());
    for (int i = 1; i < depth; ++i) v = Value(rt::newArray({v}));
    return v;
  };
  const std::string deepest = JsonWriter::write(nested(platform::JsonReader::MAX_DEPTH));
  EXPECT_TRUE(platform::JsonReader::read(deepest).ok());
  EXPECT_THROW(JsonWriter::write(nested(platform::JsonReader::MAX_DEPTH + 1)), rt::Error);
  auto self = rt::newArray();
  // A list that holds itself has no deepest level, so the depth cap is what ends the writing.
  self->push(Value(self));
  try {
    JsonWriter::write(Value(self));
    ADD_FAILURE() << "a list holding itself was written";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Cannot write JSON nested deeper than 256 levels");
  }
  // Drops the list's reference to itself, so the cycle does not outlast the test.
  self->items.clear();
}

TEST(JsonWriter, AnswersByName) {
  platform::bootJson();
  std::vector<Value> args{record({{"k", Value(false)}})};
  EXPECT_EQ(rt::call(rt::getStatic(rt::resolveClass("platform.json.JsonWriter"), "write"), rt::Args(args)),
            Value(R"({"k":false})"));
}

}  // namespace

namespace {

using platform::JsonWriter;
using rt::Value;

// The chart files' form: short "%.15g" numbers and every control code
// escaped, so a strict reader takes the text back whole.
TEST(JsonWriterChartForm, NumbersInFifteenDigitsAndEveryControlCodeEscaped) {
  struct Row {
    Value value;
    std::string text;
  };
  // Fifteen digits round 2.4000000000000004 to 2.4, and a whole double loses its point: 140.0
  // gives 140, where the compact form would keep ".0".
  const Row rows[] = {
      {Value(140.0), "140"},
      {Value(0.75), "0.75"},
      {Value(2.4000000000000004), "2.4"},
      {Value(1e21), "1e+21"},
      {Value(-166.0), "-166"},
      {Value(7), "7"},
      {Value(std::nan("")), "null"},
      {Value(std::numeric_limits<double>::infinity()), "null"},
      {Value("say \"hi\"\\"), R"("say \"hi\"\\")"},
      {Value("\b\t\n\f\r"), R"("\b\t\n\f\r")"},
      {Value("\x01\x1f"), R"("\u0001\u001f")"},
      {Value(std::string("a\0b", 3)), R"("a\u0000b")"},
      {Value("caf\xc3\xa9 \xff"), "\"caf\xc3\xa9 \xef\xbf\xbd\""},
      {rt::Value(rt::newArray({250, 5, 0.5, true, Value()})), "[250,5,0.5,true,null]"},
  };
  for (const Row& row : rows) EXPECT_EQ(JsonWriter::writeChart(row.value), row.text) << row.text;
}

TEST(JsonWriterChartForm, WhatItWritesReadsBackEqual) {
  auto chart = rt::newRecord();
  // The length is passed because the text holds a zero byte, where a plain literal would end: 5
  // letters, 2 control codes and 5 letters make 12.
  chart->setEntries({{"song", Value(std::string("Night\x01\0Drive", 12))},
                     {"bpm", Value(123.456789012345)},
                     {"notes", Value(rt::newArray({rt::Value(rt::newArray({812.25, 5, 0}))}))}});
  const std::string text = JsonWriter::writeChart(Value(chart));
  auto back = platform::JsonReader::read(text);
  ASSERT_TRUE(back.ok()) << text;
  EXPECT_EQ(JsonWriter::writeChart(back.value), text);
  EXPECT_EQ(rt::field(back.value, "song").asString(), std::string("Night\x01\0Drive", 12));
  EXPECT_EQ(rt::field(back.value, "bpm").asFloat(), 123.456789012345);
}

}  // namespace

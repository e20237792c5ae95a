/*
 * Pins the save format from both ends: values are written and compared with exact text, and texts
 * are read and compared with a value or an error message. The read and writeError helpers turn
 * thrown errors into data, so one table can hold good and bad cases. Later tests join the two
 * directions in round trips and check limits on depth, length and size. Many inputs rest on the
 * numbering of references: r counts objects and R counts texts, separately and from 0 in reading
 * order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/util/Serializer.h"
#include "engine/util/Unserializer.h"
#include "tests/engine/util/SerialFixtures.h"

using gx::Serializer;
using gx::Unserializer;
using rt::Value;

namespace {

class SerialTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the type info has been asked for even when a
  // single test is run alone.
  static void SetUpTestSuite() { sfx::boot(); }
};

Value arr(std::vector<Value> v) { return Value(rt::newArray(std::move(v))); }
Value rec(std::initializer_list<std::pair<const char*, Value>> fields) {
  auto r = rt::newRecord();
  for (const auto& [k, v] : fields) r->set(k, v);
  return Value(r);
}
Value bytes(std::vector<uint8_t> b) { return Value(rt::New<rt::Bytes>(std::move(b))); }

// The value read from a text, or the error text.
struct Read {
  // Empty means the read failed. A null that was read is a present value, so the two stay
  // distinct.
  std::optional<Value> value;
  std::string error;
  int32_t pos = 0;
};
Read read(const std::string& text, gx::UnserializerResolver* resolver = nullptr) {
  Unserializer u(text);
  if (resolver) u.setResolver(resolver);
  Read r;
  try {
    r.value = u.unserialize();
  } catch (const rt::Error& e) {
    r.error = e.what();
  }
  // Taken after the try block so that it is set on failure too; tests check where the reader
  // stopped at a bad tag.
  r.pos = u.pos;
  return r;
}

std::string writeError(const Value& v) {
  try {
    Serializer::run(v);
  } catch (const rt::Error& e) {
    return e.what();
  }
  // A text no error uses, so a write that wrongly succeeds shows up as a mismatch.
  return "(no error)";
}

// TZ for one test.
struct ZoneScope {
  explicit ZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    if (old) saved = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneScope() {
    // A variable that was unset is removed again, not set to empty, since an empty TZ has its own
    // meaning. The zone belongs to the whole process, so tests using this must not run on parallel
    // threads.
    if (saved) setenv("TZ", saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> saved;
};

}  // namespace

TEST_F(SerialTest, WritesEachKindAsItsExactText) {
  auto intMap = rt::New<rt::IntMap>();
  intMap->set(1, Value(2));
  auto list = rt::New<rt::List>();
  list->add(Value(1));
  list->add(Value("a"));
  auto objMap = rt::New<rt::ObjectMap>();
  // The key is an empty array, so the expected text is M, then "ah" for the key, i1 for the value
  // and h to close.
  objMap->set(rt::Ref<rt::Object>(rt::newArray().get()), Value(1));
  struct Row {
    Value in;
    const char* text;
  };
  // Lengths after y count the encoded text: "a b" becomes a%20b, hence y5. A repeated text becomes
  // R with its table number, and a run of nulls becomes u with a count, while a single null stays
  // n. Among whole floats, -1 and 255 are written with i, but -2 and 256 with d. In bytes, %
  // stands for 62 and : for 63: 0xF8 splits into 62 and 0, giving "%A".
  const Row rows[] = {
      {Value(), "n"},
      {Value(true), "t"},
      {Value(false), "f"},
      {Value(0), "z"},
      {Value(-7), "i-7"},
      {Value("abc"), "y3:abc"},
      {Value("a b"), "y5:a%20b"},
      {Value("50%"), "y5:50%25"},
      {Value(""), "y0:"},
      {Value("!'()*-._~"), "y11:!'()*-._%7E"},
      {arr({Value("abc"), Value("abc"), Value("x")}), "ay3:abcR0y1:xh"},
      {arr({Value(1), Value(), Value(), Value(), Value(2)}), "ai1u3i2h"},
      {arr({Value(1), Value(), Value(2)}), "ai1ni2h"},
      {arr({Value(), Value()}), "au2h"},
      {rec({{"x", Value(1.5)}}), "oy1:xd1.5g"},
      {rec({{"x", Value(2.0)}}), "oy1:xi2g"},
      {rec({{"x", Value("x")}}), "oy1:xR0g"},  // field names share the text table
      {Value::rawFloat(255.0), "i255"},
      {Value::rawFloat(-1.0), "i-1"},
      {Value::rawFloat(-0.0), "z"},
      {Value(256.0), "d256"},
      {Value(-2.0), "d-2"},
      {Value(0.1), "d0.1"},
      {Value(1e-5), "d1e-05"},
      {Value(1e21), "d1e+21"},
      {Value(1.0 / 3.0), "d0.3333333333333333"},
      {Value(1.1 + 0.1), "d1.2000000000000002"},  // every digit the double needs
      {Value(std::nan("")), "k"},
      {Value(HUGE_VAL), "p"},
      {Value(-HUGE_VAL), "m"},
      {Value("\xC3\xA9"), "y6:%C3%A9"},
      {Value(rt::New<rt::StringMap>()), "bh"},
      {Value(intMap), "q:1i2h"},
      {Value(list), "li1y1:ah"},
      {Value(objMap), "Mahi1h"},
      {Value(rt::Date::fromTime(1704164645000.0)), "v1704164645000"},
      {Value(rt::Bytes::ofString("abc")), "s4:YWJj"},
      {bytes({0xF8}), "s2:%A"},
      {bytes({0xFF, 0xFF}), "s3:::8"},
      {Value(rt::EnumTraits<sfx::Shape>::info().create("Rect", {Value(2), Value("x")})),
       "wy13:fixture.Shapey4:Rect:2i2y1:x"},
      {Value(rt::EnumTraits<sfx::Shape>::info().at(0)), "wy13:fixture.Shapey6:Circle:0"},
      {sfx::Pet::staticClass().value(), "Ay11:fixture.Pet"},
      {sfx::shapeInfo().value(), "By13:fixture.Shape"},
  };
  for (const auto& r : rows) EXPECT_EQ(Serializer::run(r.in), r.text) << r.in.toString();

  auto pet = rt::New<sfx::Pet>();
  pet->name = "Rex";
  pet->age = 3;
  // The class name comes first, then name and value pairs; n is the null toy and g closes the
  // instance.
  EXPECT_EQ(Serializer::run(Value(pet)), "cy11:fixture.Pety4:namey3:Rexy3:agei3y3:toyng");
}

TEST_F(SerialTest, ReadsEachTagOrRaisesItsError) {
  sfx::FixtureResolver fixtures;
  struct Row {
    const char* text;
    Value value;  // compared with deepEqual when error is empty
    const char* error;
  };
  // Numbers are read leniently: d-1e3x stops at the x, d with no number gives NaN, and i with no
  // digits gives 0. Integers wrap to 32 bits, so 4294967297, which is 2^32 + 1, reads as 1.
  // Lengths, references and closing tags are strict and raise an error instead.
  const Row rows[] = {
      {"d255", Value(255), ""},
      {"d256", Value(256.0), ""},
      {"d+5", Value(5), ""},
      {"d-1e3x", Value(-1000.0), ""},
      {"d,5", Value(std::nan("")), ""},
      {"dx", Value(std::nan("")), ""},
      {"i4294967297", Value(1), ""},
      {"i-2147483648", Value(INT_MIN), ""},
      {"i", Value(0), ""},
      {"y3:a+b", Value("a b"), ""},
      {"y3:ab%", Value("ab%"), ""},
      {"y3:a%4", Value("a%4"), ""},  // a "%" nearer the end than two characters stays
      {"y2:a%", Value("a%"), ""},
      {"y4:a%4a", Value("aJ"), ""},
      {"y3:%4a", Value("J"), ""},
      {"y3:%zz", Value(std::string(1, '\0')), ""},  // non-hex digits count as 0
      {"y6:%C3%A9", Value("\xC3\xA9"), ""},
      {"y3:%FF", Value("\xEF\xBF\xBD"), ""},  // invalid UTF-8 becomes U+FFFD
      {"y1:\xC3\xA9", Value("?"), ""},
      {"y10:abc", Value(), "Invalid string length"},
      {"y3abc", Value(), "Invalid string length"},
      {"y-1:", Value(), "Invalid string length"},
      {"", Value(), "Invalid char  at position 0"},
      {"ay1:\xC3\xA9Q", Value(), "Invalid char Q at position 5"},  // positions count code points
      {"X", Value(), "Invalid char X at position 0"},
      {"oi1i2g", Value(), "Invalid object key"},
      {"oy1:xi1", Value(), "Invalid object"},
      {"q:1i2x", Value(), "Invalid IntMap format"},
      {"R5", Value(), "Invalid string reference"},
      {"r5", Value(), "Invalid reference"},
      {"s-4:", Value(), "Invalid bytes length"},
      {"s9:AB", Value(), "Invalid bytes length"},
      {"s5:YWJjZ", Value(rt::Bytes::ofString("abc")), ""},  // r = 1 adds no byte
      {"au0h", Value(), "Invalid array length"},
      {"au2000000000h", Value(), "Invalid array length"},
      {"v2024-01-02 03:04", Value(), "Invalid date"},
      {"v2024-01-02T03:04:05", Value(), "Invalid date"},
      {"xy3:bad", Value(), "bad"},
      {"cy3:Foog", Value(), "Class not found Foo"},
      {"Ay3:Foo", Value(), "Class not found Foo"},
      {"wy3:Fooy1:a:0", Value(), "Enum not found Foo"},
      {"By3:Foo", Value(), "Enum not found Foo"},
      {"wy13:fixture.Shapey4:Rectx", Value(), "Invalid enum format"},
      {"jy13:fixture.Shape:9:0", Value(), "Unknown enum index fixture.Shape@9"},
      {"Cy11:fixture.Peti1g", Value(), "Invalid custom data"},
  };
  for (const auto& r : rows) {
    Read got = read(r.text, &fixtures);
    if (*r.error) {
      EXPECT_EQ(got.error, r.error) << r.text;
    } else {
      // Stops the test here on a failed read, since the next line would dereference an empty
      // optional.
      ASSERT_TRUE(got.value) << r.text << ": " << got.error;
      EXPECT_TRUE(sfx::deepEqual(*got.value, r.value)) << r.text << " gave " << got.value->toString();
    }
  }
  // Text after the first complete value is no error; the reader stops in front of it, here at 3.
  Read stop = read("i12x");
  EXPECT_TRUE(sfx::deepEqual(*stop.value, Value(12)));
  EXPECT_EQ(stop.pos, 3);
  EXPECT_EQ(read("").pos, 0);
  EXPECT_EQ(read("ay1:\xC3\xA9Q").pos, 5);  // left at the bad tag

  // The j form picks the constructor by index: 1 is Rect, followed by a count of one parameter and
  // its value 4.
  Read rect = read("jy13:fixture.Shape:1:1i4", &fixtures);
  ASSERT_TRUE(rect.value);
  EXPECT_EQ(rect.value->toString(), "Rect(4)");
  Read cls = read("Ay11:fixture.Pet", &fixtures);
  EXPECT_TRUE(*cls.value == sfx::Pet::staticClass().value());
  Read en = read("By13:fixture.Shape", &fixtures);
  EXPECT_TRUE(*en.value == sfx::shapeInfo().value());
}

TEST_F(SerialTest, ReadsLocalDatesInTheLocalZone) {
  // The payload names no zone, so the expected milliseconds hold just while the local zone is UTC.
  ZoneScope utc("UTC");
  Read d = read("v2024-01-02 03:04:05");
  ASSERT_TRUE(d.value) << d.error;
  EXPECT_EQ(d.value->as<rt::Date>()->getTime(), 1704164645000.0);
  EXPECT_EQ(d.value->toString(), "2024-01-02 03:04:05");
  EXPECT_EQ(read("v2024-01-02 03:04:05").pos, 20);
  // A payload that is a number is taken as milliseconds, with no zone involved.
  EXPECT_EQ(read("v1e3").value->as<rt::Date>()->getTime(), 1000.0);
}

TEST_F(SerialTest, ReferencesResolveToTheSameObject) {
  // A reference to a value still being read would make it contain itself:
  // refused, at any depth and through any kind of container.
  for (const char* text : {"ar0h", "aar1h", "aar0h", "oy1:xr0g", "aoy1:xar0hgh", "lr0h", "by1:kr0h", "bar0hi1h",
                           "q:1r0h", "Mr0i1h", "Mai1hr0h", "awy13:fixture.Shapey4:Rect:2r0i1h"}) {
    sfx::FixtureResolver fixtures;
    EXPECT_EQ(read(text, &fixtures).error, "Invalid reference to an enclosing value") << text;
  }

  // The array is object 0 and the record object 1, so r1 yields the record a second time. In the
  // rewritten text R0 is the field name x, not the record.
  Read shared = read("aoy1:xi1gr1h");
  ASSERT_TRUE(shared.value) << shared.error;
  auto* b = shared.value->as<rt::Array>();
  ASSERT_EQ(b->items.size(), 2u);
  EXPECT_EQ(b->items[0].asObject(), b->items[1].asObject());
  // Written back without the cache, the shared object is written in full twice.
  EXPECT_EQ(Serializer::run(*shared.value), "aoy1:xi1goR0i1gh");

  // The cache counts dates and bytes once complete; "R" reads texts.
  Read later = read("av0r1y1:aR0h");
  ASSERT_TRUE(later.value) << later.error;
  auto* c = later.value->as<rt::Array>();
  EXPECT_EQ(c->items[0].asObject(), c->items[1].asObject());
  EXPECT_EQ(c->items[3].asString(), "a");
}

TEST_F(SerialTest, EveryKindRoundTripsThroughTheExactText) {
  sfx::FixtureResolver fixtures;
  auto smap = rt::New<rt::StringMap>();
  smap->set("song-hard", Value(12345));
  smap->set("", Value("empty key"));
  smap->set("week 1", rec({{"done", Value(true)}}));
  auto imap = rt::New<rt::IntMap>();
  imap->set(-5, Value(0.25));
  imap->set(INT_MAX, Value());
  auto omap = rt::New<rt::ObjectMap>();
  omap->set(rt::Ref<rt::Object>(rt::newRecord().get()), arr({Value(1)}));
  auto list = rt::New<rt::List>();
  list->add(Value());
  list->add(arr({}));
  auto pet = rt::New<sfx::Pet>();
  pet->name = "Rex \xE2\x99\xAA";
  pet->age = -4;
  pet->toy = arr({Value("ball"), Value(1e300)});
  const Value values[] = {
      Value(""),
      Value("h\xC3\xA9llo \xF0\x9F\x8E\xB5 w\xC3\xB6rld"),
      Value("100% + 1 & a=b?c#d"),
      Value(0),
      Value(INT_MIN),
      Value(INT_MAX),
      Value(-0.0),
      Value(3.14159),
      Value(-1e-300),
      Value(1e15),
      Value(true),
      Value(false),
      arr({Value(), Value(), Value(1), Value(), Value("x"), Value(), Value(), Value()}),
      rec({{"a", Value(1)}, {"b", rec({{"c", arr({Value("a")})}})}}),
      Value(smap),
      Value(imap),
      Value(omap),
      Value(list),
      Value(rt::Date::fromTime(1704164645123.0)),
      bytes({}),
      bytes({1}),
      bytes({1, 2}),
      bytes({1, 2, 3}),
      bytes({0, 0xFF, 0x80, 0x7F}),
      Value(sfx::shapeInfo().create("Rect", {Value(1.5), arr({Value("z")})})),
      Value(sfx::shapeInfo().at(1)),
      Value(pet),
  };
  // The count runs on across tests, so a difference is checked, and it is taken after the sample
  // pet has been built.
  const int32_t before = sfx::Pet::constructed;
  for (const auto& v : values) {
    std::string text = Serializer::run(v);
    Read back = read(text, &fixtures);
    ASSERT_TRUE(back.value) << text << ": " << back.error;
    // A negative zero is written as z, the same text as integer 0, and deepEqual keeps integers
    // and floats apart. The sign-bit alternative lets it pass, and the second write below must
    // still give the same text.
    EXPECT_TRUE(sfx::deepEqual(v, *back.value) || (v.isFloat() && std::signbit(v.asFloat())))
        << text << " read back as " << back.value->toString();
    EXPECT_EQ(Serializer::run(*back.value), text);
    EXPECT_EQ(back.pos, int32_t(rt::utf8::length(text))) << text;
  }
  EXPECT_EQ(sfx::Pet::constructed, before);  // reading an instance runs no constructor
}

TEST_F(SerialTest, WriterRefusesWhatItCannotWriteOrTheReaderWouldRefuse) {
  EXPECT_EQ(writeError(Value(rt::fn([](rt::Args) { return Value(); }))), "Cannot serialize function");
  EXPECT_EQ(writeError(rec({{"f", Value(rt::fn([](rt::Args) { return Value(); }))}})),
            "Cannot serialize function");
  // Plain adds no class info of its own, so the error names its base, Object.
  struct Plain : rt::Object {};
  EXPECT_EQ(writeError(Value(rt::New<Plain>())), "Cannot serialize Object");

  auto self = rt::newArray();
  self->push(Value(1));
  self->push(Value(self));
  EXPECT_EQ(writeError(Value(self)), "Cannot serialize a value that contains itself");
  auto loopRec = rt::newRecord();
  loopRec->set("me", arr({Value(loopRec)}));
  EXPECT_EQ(writeError(Value(loopRec)), "Cannot serialize a value that contains itself");
  // The loops are opened after the writer checks, which need them intact.
  sfx::breakCycles(Value(self));
  sfx::breakCycles(Value(loopRec));

  // 256 levels write and read back; one more is refused by both sides.
  auto nest = [](int levels) {
    Value v(1);
    for (int i = 0; i < levels; ++i) v = arr({v});
    return v;
  };
  std::string deepest = Serializer::run(nest(gx::serial::kMaxDepth));
  EXPECT_TRUE(read(deepest).value);
  EXPECT_EQ(writeError(nest(gx::serial::kMaxDepth + 1)), "Cannot serialize a value nested too deep");
  // One more array around the deepest accepted text puts the reader a level over the limit,
  // matching the writer check above.
  EXPECT_EQ(read("a" + deepest + "h").error, "Nesting too deep");

  // A null run longer than the reader takes is split.
  auto nulls = rt::newArray();
  nulls->items.resize(size_t(gx::serial::kMaxNullRun) + 2);
  std::string text = Serializer::run(Value(nulls));
  EXPECT_EQ(text, "au" + std::to_string(gx::serial::kMaxNullRun) + "u2h");
  EXPECT_EQ(read(text).value->as<rt::Array>()->items.size(), nulls->items.size());
}

TEST_F(SerialTest, HostileInputsFailFastWithinTheCaps) {
  const std::string mb(1 << 20, 'x');
  std::string repeats = "ay" + std::to_string(mb.size()) + ":" + mb;
  // About 1 MiB of input stands for 71 MiB of text, so repeats must count at full length against
  // the size cap.
  for (int i = 0; i < 70; ++i) repeats += "R0";
  repeats += "h";
  std::string dag = "a";  // each array holds the one before it ten times over
  dag += "ai1h";
  // Counting the outer array as 0, level n adds array n + 1 with ten references to array n.
  // Written out in full, the last array would hold 10^39 copies of the innermost 1, from a text of
  // roughly 1200 characters.
  for (int level = 1; level < 40; ++level) {
    dag += "a";
    for (int k = 0; k < 10; ++k) dag += "r" + std::to_string(level);
    dag += "h";
  }
  std::string keyedDag = "b" + dag + "h" + "i1h";  // as a map key (its text form)
  std::string raisedDag = "x" + dag + "h";

  struct Row {
    std::string text;
    std::string error;
  };
  // The huge counts come with little or no data behind them, so a reader that allocated by the
  // count would spend memory before noticing. In the enum row the reader instead meets the end of
  // the text at position 36, where the first parameter should start. The long runs of openers must
  // hit the depth limit before recursion uses up the stack.
  const Row rows[] = {
      {"au2000000000h", "Invalid array length"},
      {"au0h", "Invalid array length"},
      {"y-1:", "Invalid string length"},
      {"s-4:", "Invalid bytes length"},
      {std::string(100000, 'a'), "Nesting too deep"},
      {std::string(100000, 'o'), "Nesting too deep"},
      {"o" + std::string(100000, 'x'), "Nesting too deep"},
      {"au1048577h", "Invalid array length"},
      {repeats, "Input too large"},
      {"y2147483647:", "Invalid string length"},
      {"wy13:fixture.Shapey4:Rect:2147483647", "Invalid char  at position 36"},
  };
  sfx::FixtureResolver fixtures;
  for (const auto& r : rows) {
    auto start = std::chrono::steady_clock::now();
    Read got = read(r.text, &fixtures);
    EXPECT_EQ(got.error, r.error) << r.text.substr(0, 40);
    // The limit is generous for slow machines, yet fails a reader that expands or allocates before
    // it checks.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << r.text.substr(0, 40);
  }
  // Shared parts many times over: the text form used for a key or an error stays bounded.
  for (const auto& text : {keyedDag, raisedDag}) {
    Read got = read(text);
    if (got.value) sfx::breakCycles(*got.value);
    EXPECT_LE(got.error.size(), size_t(8) << 20);
  }
}

TEST_F(SerialTest, WhatTheReaderAcceptsTheWriterWritesBack) {
  auto nestText = [](int levels, const std::string& inner) {
    return std::string(size_t(levels), 'a') + inner + std::string(size_t(levels), 'h');
  };
  const std::string mb(1 << 20, 'x');
  std::string sharedText = "aay" + std::to_string(mb.size()) + ":" + mb + "h";
  std::string sharedBytes = "as" + std::to_string(mb.size()) + ":" + mb;
  // Object 1 is the array holding the long text in one case and the bytes themselves in the other.
  // A hundred references bring each to about 101 MiB when counted in full.
  for (int i = 0; i < 100; ++i) sharedText += "r1", sharedBytes += "r1";
  sharedText += "h", sharedBytes += "h";
  std::string dag = "aai1h";  // each array holds the one before it ten times over
  // Twelve arrays are enough here: the last stands for 10^11 copies of the 1, so the item count
  // goes over its cap although the text is short.
  for (int level = 1; level < 12; ++level) {
    dag += "a";
    for (int k = 0; k < 10; ++k) dag += "r" + std::to_string(level);
    dag += "h";
  }
  dag += "h";

  struct Row {
    std::string text;
    std::string error;  // empty: read, written back, read again alike
  };
  // Depth adds up through a reference: r1 brings its 200 levels along, so 1 outer array + 55 + 200
  // = 256 just fits, and 56 makes 257.
  const Row rows[] = {
      // Dates: any number, also one no calendar shows (a map key's text).
      {"bv1e300nh", ""},
      {"v8.64e15", ""},
      {"v-8.64e15", ""},
      {"v8.640000000000001e15", ""},
      // A shared value is written in full where each reference stands, so it
      // counts against the caps there too.
      {"a" + nestText(200, "i1") + nestText(55, "r1") + "h", ""},
      {"a" + nestText(200, "i1") + nestText(56, "r1") + "h", "Nesting too deep"},
      {sharedText, "Input too large"},
      {sharedBytes, "Input too large"},
      {dag, "Invalid array length"},
      {"aoy1:xi1gr1r1h", ""},
  };
  for (const auto& r : rows) {
    Read got = read(r.text);
    EXPECT_EQ(got.error, r.error) << r.text.substr(0, 60);
    if (!got.value) continue;
    std::string written;
    ASSERT_NO_THROW(written = Serializer::run(*got.value)) << r.text.substr(0, 60);
    Read again = read(written);
    ASSERT_TRUE(again.value) << again.error;
    // The two written texts are compared with each other, not with the input, which may spell a
    // value differently: 1e300 is written as 1e+300, and references are written out in full.
    EXPECT_EQ(Serializer::run(*again.value), written);
  }
}

TEST_F(SerialTest, EveryTimeIsADateAndEveryValueAnObjectMapKey) {
  // A date payload that is no local date is a number text: NaN and times no
  // calendar shows are dates all the same, written and read back as such.
  struct Row {
    double time;
    const char* text;
  };
  // NaN is an empty payload, since a payload without a number reads as NaN. The infinities are
  // written as 1e+999 and -1e+999, beyond the range of a double, so parsing them overflows back to
  // infinity.
  const Row dates[] = {{std::nan(""), "v"}, {1e300, "v1e+300"}, {HUGE_VAL, "v1e+999"}, {-HUGE_VAL, "v-1e+999"}};
  for (const Row& r : dates) {
    Value d(rt::Date::fromTime(r.time));
    EXPECT_EQ(d.toString(), "Invalid Date");
    const std::string written = Serializer::run(d);
    EXPECT_EQ(written, r.text);
    Read back = read(written + "i1");  // the tag after the date stays unread
    ASSERT_TRUE(back.value) << back.error;
    const double time = back.value->as<rt::Date>()->getTime();
    // Equality covers the finite time and both infinities; NaN needs its own test.
    EXPECT_TRUE(time == r.time || (std::isnan(time) && std::isnan(r.time))) << written;
    EXPECT_EQ(back.pos, int32_t(written.size())) << written;
  }
  Read none = read("vx");
  ASSERT_TRUE(none.value) << none.error;
  EXPECT_TRUE(std::isnan(none.value->as<rt::Date>()->getTime()));

  // An object-keyed map takes keys of any value; objects keep their identity.
  Read mixed = read("Mi1y1:aR0nni2oy1:xi1gi4h");
  ASSERT_TRUE(mixed.value) << mixed.error;
  auto* map = mixed.value->as<rt::ObjectMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->size(), 4u);
  EXPECT_EQ(map->get(Value(1)), Value("a"));
  EXPECT_EQ(map->get(Value(1.0)), Value("a"));  // a whole float is its integer
  // The value stored under "a" is null, as get also returns for a missing key, so presence needs
  // exists.
  EXPECT_TRUE(map->exists(Value("a")));
  EXPECT_EQ(map->get(Value()), Value(2));
  EXPECT_EQ(map->get(Value(rt::newRecord())), Value());  // another object is another key
  // The record can be found just through its own reference, taken here from the fourth entry.
  EXPECT_EQ(map->get(map->entries()[3].first), Value(4));
  EXPECT_EQ(Serializer::run(*mixed.value), "Mi1y1:aR0nni2oy1:xi1gi4h");
}

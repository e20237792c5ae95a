/*
 * Pins down the exact results of the string utilities. A table of named cases, each pairing a
 * deferred call with the text it must give, runs through one parameterised suite; results that are
 * not a single string, or that depend on shared state, have fixture tests of their own. The table
 * is built during static initialisation, but its calls run inside the tests, after the suite setup
 * has booted the engine base. The label-value pool and the precision source outlive each test, so
 * a test that changes the precision source has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/util/Boot.h"
#include "engine/util/GxSaveStatus.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Reflect.h"

using gx::GxStringUtil;
using gx::LabelValuePair;
using S = gx::GxStringUtil;

namespace {

class Text : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, not before each one, so whatever a test leaves
  // in static engine state is still there for the next.
  static void SetUpTestSuite() { gx::bootBase(); }
};

// One row of the table. The result is held as a callable rather than a string because rows are
// constructed before main, when the engine is not booted yet.
struct Case {
  const char* name;
  std::function<std::string()> actual;
  std::string expected;
};

class TextTable : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { gx::bootBase(); }
};
// The row's name is streamed into the failure message, since the two compared strings alone may
// not tell which row failed.
TEST_P(TextTable, Gives) { EXPECT_EQ(GetParam().actual(), GetParam().expected) << GetParam().name; }

// Flattens an optional integer list to text so that it fits the table's string comparison. A
// missing list gives "null" and an empty one "[]", which keeps the two apart; 1, 0, 16 gives
// "[1,0,16]".
std::string ints(const std::optional<std::vector<int32_t>>& v) {
  if (!v) return "null";
  std::string s;
  for (int32_t i : *v) s += (s.empty() ? "" : ",") + std::to_string(i);
  return "[" + s + "]";
}

const double kInf = std::numeric_limits<double>::infinity();

// Several rows fix the choice between cutting and rounding: 61.999 seconds gives 1:01.99 and
// 999.999 gives 999.99, so extra digits are dropped. 1e19 bytes divided by 1024 five times is
// 8881.78, and the unit stays PB because no larger one follows. In the integer lists "x" counts as
// 0, "7z" as 7 and "0x10" as 16. For insert_middle the accented letter takes two bytes, yet index
// 2 lands after it, so positions count characters, not bytes.
const Case kCases[] = {
    {"time_0", [] { return S::formatTime(0); }, "0:00"},
    {"time_3600", [] { return S::formatTime(3600); }, "60:00"},
    {"time_59", [] { return S::formatTime(59); }, "0:59"},
    {"time_125.5_hundredths", [] { return S::formatTime(125.5, true); }, "2:05.50"},
    {"time_61.999_hundredths", [] { return S::formatTime(61.999, true); }, "1:01.99"},
    {"time_negative", [] { return S::formatTime(-5); }, "0:0-5"},
    {"money_cut", [] { return S::formatMoney(999.999); }, "999.99"},
    {"money_1000", [] { return S::formatMoney(1000); }, "1,000.00"},
    {"money_0", [] { return S::formatMoney(0); }, "0.00"},
    {"money_negative", [] { return S::formatMoney(-5.5); }, "-5.50"},
    {"money_million_noDecimals", [] { return S::formatMoney(1000000, false); }, "1,000,000"},
    {"money_grouped", [] { return S::formatMoney(1234567.891); }, "1,234,567.89"},
    {"money_otherStyle", [] { return S::formatMoney(1234.5, true, false); }, "1.234,50"},
    {"money_infinite", [] { return S::formatMoney(kInf); }, "0.00"},
    {"money_nan", [] { return S::formatMoney(NAN); }, "0.00"},
    {"bytes_1023", [] { return S::formatBytes(1023); }, "1023Bytes"},
    {"bytes_1024", [] { return S::formatBytes(1024); }, "1kB"},
    {"bytes_1536", [] { return S::formatBytes(1536); }, "1.5kB"},
    {"bytes_1000", [] { return S::formatBytes(1000); }, "1000Bytes"},
    {"bytes_1MB", [] { return S::formatBytes(1048576); }, "1MB"},
    {"bytes_staysPB", [] { return S::formatBytes(1e19); }, "8881.78PB"},
    {"ticks_1500", [] { return S::formatTicks(1000, 2500); }, "1.5s"},
    {"ticks_2000_reversed", [] { return S::formatTicks(2000, 0); }, "2s"},
    {"html_defaults", [] { return S::htmlFormat("Hi"); }, "<font size='12' color='#FFFFFF'>Hi</font>"},
    {"html_tagOrder", [] { return S::htmlFormat("Hi", 8, std::string("FF0000"), true, true, true); },
     "<u><i><b><font size='8' color='#FF0000'>Hi</font></b></i></u>"},
    {"html_nullColour", [] { return S::htmlFormat("Hi", 12, std::nullopt); },
     "<font size='12' color='#FFFFFF'>Hi</font>"},
    {"className_full", [] { return S::getClassName(rt::Value(gx::GxPoint::get())).value_or("null"); },
     "gx.math.GxPoint"},
    {"className_simple", [] { return S::getClassName(rt::classValueOf<gx::GxRect>(), true).value_or("null"); },
     "GxRect"},
    {"className_record", [] { return S::getClassName(rt::Value(rt::newRecord())).value_or("null"); }, "null"},
    {"enumName_ofAValue",
     [] { return S::getEnumName(rt::toValue(gx::GxSaveStatus::ERROR)).value_or("null"); }, "gx.util.GxSaveStatus"},
    {"enumName_ofTheEnumeration",
     [] { return S::getEnumName(rt::EnumTraits<gx::GxSaveStatus>::info().value(), true).value_or("null"); },
     "GxSaveStatus"},
    {"enumName_ofAClass", [] { return S::getEnumName(rt::classValueOf<gx::GxRect>()).value_or("null"); }, "null"},
    {"formatPackage", [] { return S::formatPackage(std::string("a::b::C"), true).value_or("null"); }, "C"},
    {"formatPackage_noDot", [] { return S::formatPackage(std::string("Plain"), true).value_or("null"); }, "Plain"},
    {"host", [] { return S::getHost("http://u@WWW.Example.co.uk:8080/x"); }, "www.example.co.uk"},
    {"domain", [] { return S::getDomain("http://u@WWW.Example.co.uk:8080/x"); }, "co.uk"},
    {"host_percent", [] { return S::getHost("https://ex%41mple.com/"); }, "example.com"},
    {"domain_localhost", [] { return S::getDomain("http://localhost:80/"); }, ""},
    {"domain_dotted", [] { return S::getDomain("http://192.168.0.1/"); }, ""},
    {"domain_bracketed", [] { return S::getDomain("http://[::1]:8080/"); }, ""},
    {"host_none", [] { return S::getHost("://"); }, ""},
    {"toIntArray", [] { return ints(S::toIntArray(std::string("1,x,0x10"))); }, "[1,0,16]"},
    {"toIntArray_empty", [] { return ints(S::toIntArray(std::string(""))); }, "null"},
    {"toIntArray_signsAndSpaces", [] { return ints(S::toIntArray(std::string(" -3, 7z,-0x10"))); }, "[-3,7,0]"},
    {"arrayToCSV", [] { return S::arrayToCSV({1, 0, 2, 3}, 2); }, "1, 0\n2, 3"},
    {"arrayToCSV_invert", [] { return S::arrayToCSV({1, 0, 2, 3}, 2, true); }, "0, 1\n2, 3"},
    {"arrayToCSV_zeroWidth", [] { return S::arrayToCSV({1, 2}, 0); }, ""},
    {"arrayToCSV_partialRowDropped", [] { return S::arrayToCSV({1, 2, 3}, 2); }, "1, 2"},
    {"insert_negative", [] { return S::insert("abc", -1, "X"); }, "Xc"},
    {"insert_middle", [] { return S::insert("h\xC3\xA9llo", 2, "-"); }, "h\xC3\xA9-llo"},
    {"insert_past", [] { return S::insert("ab", 9, "X"); }, "abX"},
    {"remove", [] { return S::remove("a-b-c", "-"); }, "abc"},
    {"filterDigits", [] { return S::filterDigits("a1-b2.3"); }, "123"},
};

// The test framework accepts only letters, digits and underscores in parameter names, so
// "time_125.5_hundredths" becomes "time_125_5_hundredths". Names must also be unique after this
// replacement: two rows differing only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Table, TextTable, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// Kept out of the table because an unreadable float becomes NaN, which is unequal even to itself
// and needs isnan. The integer version gives 0 for the same "x".
TEST_F(Text, FloatArrays) {
  auto f = S::toFloatArray(std::string("1.5,x"));
  ASSERT_TRUE(f);
  // Asserted rather than expected, so that a short list ends the test before the indexing below.
  ASSERT_EQ(f->size(), 2u);
  EXPECT_EQ((*f)[0], 1.5);
  EXPECT_TRUE(std::isnan((*f)[1]));
  EXPECT_FALSE(S::toFloatArray(std::nullopt));
}

// Formatting a weak pair also hands it back to the pool. The local references keep the three
// objects reachable, so the test can see that they were emptied and later recognise them when the
// pool gives them out again.
TEST_F(Text, DebugStringRoundsAndReturnsEveryPair) {
  auto x = LabelValuePair::weak("x", rt::Value(1));
  auto y = LabelValuePair::weak("y", rt::Value(2.34567));
  auto t = LabelValuePair::weak("name", rt::Value("text"));
  EXPECT_EQ(S::getDebugString({x, y}), "(x: 1 | y: 2.346)");
  EXPECT_EQ(S::getDebugString({t}), "(name: text)");
  int32_t available = LabelValuePair::_pool->get_length();
  // A lower bound, because the pool is static and may already hold pairs released by earlier
  // tests.
  EXPECT_GE(available, 3);
  for (const auto& p : {x, y, t}) {
    EXPECT_FALSE(p->label.has_value());  // emptied by the pool
    EXPECT_TRUE(p->value.isNull());
  }
  // All three are available: the next three weak pairs are these, last in first out.
  EXPECT_EQ(LabelValuePair::weak("a", rt::Value()), t);
  // The pairs went back as x, y, then t from the second call, so they come out as t, y, x.
  EXPECT_EQ(LabelValuePair::weak("b", rt::Value()), y);
  EXPECT_EQ(LabelValuePair::weak("c", rt::Value()), x);
  EXPECT_EQ(S::getDebugString({}), "()");
}

// The setting is read through a pointer to a local variable, so the previous source must be
// restored before the test returns, or later formatting would read a dead variable. The checks
// before that are EXPECTs, which let the test go on to the restore even when one fails.
TEST_F(Text, DebugStringFollowsThePrecisionSetting) {
  int32_t precision = 1;
  const int32_t* previous = S::setPrecisionSource(&precision);
  EXPECT_EQ(S::getDebugString({LabelValuePair::weak("v", rt::Value(2.34567))}), "(v: 2.3)");
  precision = 4;  // read on each call
  EXPECT_EQ(S::getDebugString({LabelValuePair::weak("v", rt::Value(2.34567))}), "(v: 2.3457)");
  S::setPrecisionSource(previous);
  EXPECT_EQ(S::debugPrecision(), 3);
}

// Three decimals are an upper limit, not a fixed width: 0.12345 becomes 0.123, while -7 gets no
// trailing zeros.
TEST_F(Text, PointAndRectangleTextForms) {
  EXPECT_EQ(gx::GxPoint::get(1, 2)->toString(), "(x: 1 | y: 2)");
  EXPECT_EQ(gx::GxPoint::get(0.12345, -7)->toString(), "(x: 0.123 | y: -7)");
  EXPECT_EQ(gx::GxRect::get(1, 2, 3, 4)->toString(), "(x: 1 | y: 2 | w: 3 | h: 4)");
}

TEST_F(Text, ListsAndNames) {
  EXPECT_EQ(S::formatArray(rt::newArray({rt::Value(1), rt::Value(2.5), rt::Value("a")})), "1, 2.5, a");
  EXPECT_EQ(S::formatArray(nullptr), "");
  auto map = rt::New<rt::StringMap>();
  EXPECT_EQ(S::formatStringMap(map), "");
  map->set("one", rt::Value(1));
  map->set("two", rt::Value(2));
  EXPECT_EQ(S::formatStringMap(map), "one, two");
  map->set("", rt::Value(3));  // an empty key is still followed by its separator
  EXPECT_EQ(S::formatStringMap(map), "one, two, ");
  EXPECT_EQ(S::formatStringMap(nullptr), "");
  // Case is ignored, so "b" and "B" compare equal and stay in their input order, whereas "a" moves
  // to the front.
  std::vector<std::string> names{"b", "B", "a", "C"};
  S::sortAlphabetically(names);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "B", "C"}));  // equal texts keep their order
  // One side is an instance and the other a class value; both resolve to the same class name.
  EXPECT_TRUE(S::sameClassName(rt::Value(gx::GxPoint::get()), rt::classValueOf<gx::GxPoint>()));
  EXPECT_TRUE(S::sameClassName(rt::Value(), rt::Value()));
  EXPECT_TRUE(S::isNullOrEmpty(std::nullopt));
  EXPECT_TRUE(S::isNullOrEmpty(std::string()));
  EXPECT_TRUE(S::contains("abc", "bc"));
}

// Calls the same functions through reflection, where arguments and results travel as dynamic
// values and lists as runtime arrays instead of vectors.
TEST_F(Text, ByName) {
  rt::Value cls = rt::resolveClass("gx.util.GxStringUtil");
  rt::Value args[] = {rt::Value("1,x,0x10")};
  rt::Value arr = rt::call(rt::getStatic(cls, "toIntArray"), rt::Args(args));
  // Stops here if the result is not an array, since the next line dereferences it. Index 2 is the
  // "0x10" entry, hence 16.
  ASSERT_TRUE(arr.as<rt::Array>());
  EXPECT_EQ(arr.as<rt::Array>()->get(2), rt::Value(16));
  rt::Value list = rt::Value(rt::newArray({rt::Value("b"), rt::Value("A")}));
  rt::Value sortArgs[] = {list};
  // Equality with the argument shows that the same array comes back, and the next check that its
  // contents were reordered.
  EXPECT_EQ(rt::call(rt::getStatic(cls, "sortAlphabetically"), rt::Args(sortArgs)), list);  // sorted in place
  EXPECT_EQ(list.as<rt::Array>()->get(0), rt::Value("A"));
  rt::Value pairs = rt::Value(rt::newArray({rt::Value(LabelValuePair::weak("k", rt::Value(0.5)))}));
  rt::Value dbgArgs[] = {pairs};
  EXPECT_EQ(rt::call(rt::getStatic(cls, "getDebugString"), rt::Args(dbgArgs)), rt::Value("(k: 0.5)"));
}

}  // namespace

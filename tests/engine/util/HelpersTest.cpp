/*
 * Checks the small helpers for arrays, release of objects, sorting and Unicode text. Typed C++
 * calls come first, and the same functions are then reached by class and member name, where arrays
 * and arguments travel as runtime values. The two paths must agree, also on null, empty,
 * out-of-range and malformed input. Objects that count their destroy and put calls show whether a
 * release really happened, since the helpers themselves return null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/util/Boot.h"
#include "engine/util/GxArrayUtil.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxSort.h"
#include "engine/util/GxUnicodeUtil.h"
#include "engine/util/UnicodeBuffer.h"
#include "runtime/Reflect.h"
#include "runtime/Sort.h"
#include "tests/engine/util/Counted.h"

using fx::Counted;
using gx::GxArrayUtil;
using gx::GxSort;
using gx::GxUnicodeUtil;
using rt::Ref;
using rt::Value;

namespace {

class Helpers : public ::testing::Test {
 protected:
  void SetUp() override { gx::bootBase(); }
  // Looks up the class by name, reads the function as a static member and calls it, so the test
  // takes the route of code that knows only names.
  static Value callStatic(const char* cls, const char* name, std::vector<Value> args) {
    return rt::call(rt::getStatic(rt::resolveClass(cls), name), rt::Args(args));
  }
};

// Pooled fixture: put counts, and destroy counts.
class Pooled : public rt::Object, public gx::IGxPooled {
  GX_CLASS(Pooled, rt::Object)
 public:
  int32_t puts = 0, destroys = 0;
  void destroy() override { ++destroys; }
  void put() override { ++puts; }
};

}  // namespace

GX_DEFINE_CLASS(Pooled, "fx.Pooled") { c.implements<gx::IGxPooled>(); }

TEST_F(Helpers, SetLength) {
  // Only a length from 0 up to the current size cuts the array. A longer one (5) does not pad it,
  // and a negative one (-1) leaves it alone.
  struct Row {
    int32_t len;
    std::vector<int32_t> want;
  } rows[] = {{1, {1}}, {5, {1, 2, 3}}, {-1, {1, 2, 3}}, {0, {}}};
  for (const auto& r : rows) {
    std::vector<int32_t> a{1, 2, 3};
    // The result is the very vector passed in, changed in place, not a copy.
    EXPECT_EQ(&GxArrayUtil::setLength(a, r.len), &a);
    EXPECT_EQ(a, r.want) << r.len;
    auto arr = rt::newArray({Value(1), Value(2), Value(3)});
    callStatic("gx.util.GxArrayUtil", "setLength_Int", {Value(arr), Value(r.len)});
    EXPECT_EQ(arr->length(), int32_t(r.want.size())) << r.len;
  }
}

TEST_F(Helpers, FastSpliceSwapAndPopAndContains) {
  auto a = rt::New<Counted>(), b = rt::New<Counted>(), c = rt::New<Counted>(), d = rt::New<Counted>();
  std::vector<Ref<Counted>> list{a, b, c, d};
  // Removal does not keep the order: the last element moves into the gap and the end is popped.
  // Taking b out of a, b, c, d puts d at index 1 and leaves a, d, c.
  GxArrayUtil::fastSplice(list, b);
  EXPECT_EQ(list, (std::vector<Ref<Counted>>{a, d, c}));
  GxArrayUtil::fastSplice(list, rt::New<Counted>());  // missing: unchanged
  EXPECT_EQ(list, (std::vector<Ref<Counted>>{a, d, c}));
  // Here the element to remove is itself the last, so the move changes nothing and only the pop
  // counts.
  GxArrayUtil::fastSplice(list, c);  // the last one
  EXPECT_EQ(list, (std::vector<Ref<Counted>>{a, d}));
  GxArrayUtil::swapAndPop(list, 5);  // out of range: unchanged
  GxArrayUtil::swapAndPop(list, -1);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(GxArrayUtil::contains(list, d));
  EXPECT_FALSE(GxArrayUtil::contains(list, b));
  // By name over the shared array.
  auto arr = rt::newArray({Value(a), Value(b), Value(c), Value(d)});
  // The name mentions another element type, yet the function works on an array of Counted objects
  // just as well.
  callStatic("gx.util.GxArrayUtil", "fastSplice_gx_util_GxTimer", {Value(arr), Value(b)});
  EXPECT_EQ(arr->items, (std::vector<Value>{Value(a), Value(d), Value(c)}));
  EXPECT_EQ(callStatic("gx.util.GxArrayUtil", "contains", {Value(arr), Value(c)}), Value(true));
  EXPECT_EQ(callStatic("gx.util.GxArrayUtil", "last", {Value(arr)}), Value(c));
  // An empty array has no last element and answers null instead of failing.
  EXPECT_TRUE(callStatic("gx.util.GxArrayUtil", "last", {Value(rt::newArray())}).isNull());
  // A null array is replaced by a new one holding the pushed value, so callers must keep the
  // returned array.
  Value pushed = callStatic("gx.util.GxArrayUtil", "safePush", {Value(), Value(7)});
  EXPECT_EQ(pushed.as<rt::Array>()->items, std::vector<Value>{Value(7)});
}

TEST_F(Helpers, ClearFlattenAndEquals) {
  // The cast gives the template its element type, which a bare nullptr could not.
  EXPECT_EQ(GxArrayUtil::clearArray(static_cast<std::vector<int32_t>*>(nullptr)), nullptr);
  EXPECT_EQ(GxArrayUtil::clearArray(Ref<rt::Array>()), nullptr);
  auto inner = rt::newArray({Value(1)});
  auto outer = rt::newArray({Value(inner), Value(2)});
  // The second argument asks for nested arrays to be emptied too, so inner loses its element along
  // with outer.
  EXPECT_EQ(GxArrayUtil::clearArray(outer, true), outer);
  EXPECT_EQ(outer->length(), 0);
  EXPECT_EQ(inner->length(), 0);
  auto keep = rt::newArray({Value(1)});
  GxArrayUtil::clearArray(rt::newArray({Value(keep)}));  // not recursive by default
  EXPECT_EQ(keep->length(), 1);

  EXPECT_EQ(GxArrayUtil::flatten2DArray(std::vector<std::vector<int32_t>>{{1, 2}, {}, {3}}),
            (std::vector<int32_t>{1, 2, 3}));

  // Integer 1 equals float 1.0, two nulls are equal, and null never equals an array. Each row runs
  // through both the typed and the by-name call.
  struct Row {
    Ref<rt::Array> a, b;
    bool want;
  } rows[] = {
      {rt::newArray(), rt::newArray(), true},
      {rt::newArray({Value(1)}), rt::newArray({Value::rawFloat(1.0)}), true},
      {rt::newArray({Value(1)}), nullptr, false},
      {nullptr, nullptr, true},
      {rt::newArray({Value(1)}), rt::newArray({Value(1), Value(2)}), false},
      {rt::newArray({Value("a")}), rt::newArray({Value("b")}), false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(GxArrayUtil::equals(r.a, r.b), r.want);
    EXPECT_EQ(callStatic("gx.util.GxArrayUtil", "equals", {Value(r.a), Value(r.b)}), Value(r.want));
  }
}

TEST_F(Helpers, DestroyAndPutArraysReturnNullAndEmpty) {
  auto a = rt::New<Pooled>(), b = rt::New<Pooled>();
  // The null in the middle must be skipped, with b after it still reached.
  std::vector<Ref<Pooled>> list{a, nullptr, b};
  EXPECT_EQ(gx::GxDestroyUtil::destroyArray(&list), nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(a->destroys, 1);
  list = {a, b};
  EXPECT_EQ(gx::GxDestroyUtil::putArray(&list), nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(b->puts, 1);
  EXPECT_EQ(gx::GxDestroyUtil::destroyArray(static_cast<std::vector<Ref<Pooled>>*>(nullptr)), nullptr);

  Ref<Pooled> field = a;
  // destroy returns null so that one assignment both releases the object and clears the reference.
  // The object itself lives on through a, which is why its count can still be read.
  field = gx::GxDestroyUtil::destroy(field);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(a->destroys, 2);
  field = gx::GxDestroyUtil::put(Ref<Pooled>(b));
  EXPECT_EQ(b->puts, 2);
  EXPECT_EQ(gx::GxDestroyUtil::destroy(Ref<Pooled>()), nullptr);

  // By name, over the shared array: elements that cannot be released are skipped.
  auto arr = rt::newArray({Value(a), Value(3), Value(), Value(b)});
  EXPECT_TRUE(callStatic("gx.util.GxDestroyUtil", "putArray", {Value(arr)}).isNull());
  EXPECT_EQ(arr->length(), 0);
  // The typed putArray above made the first put; this is the second.
  EXPECT_EQ(a->puts, 2);
  arr->items = {Value(a)};
  callStatic("gx.util.GxDestroyUtil", "destroyArray", {Value(arr)});
  EXPECT_EQ(a->destroys, 3);
  EXPECT_TRUE(callStatic("gx.util.GxDestroyUtil", "destroyArray", {Value()}).isNull());
}

namespace {
// Carries the y that byY reads, and an id to recognise the object by after sorting.
struct Body {
  double y;
  int id;
};
}  // namespace

TEST_F(Helpers, ByValuesAndByY) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Body at10{10, 0}, at20{20, 1}, also10{10, 2}, lost{nan, 3};
  EXPECT_EQ(GxSort::byY(GxSort::ASCENDING, &at10, &at20), -1);
  EXPECT_EQ(GxSort::byY(GxSort::DESCENDING, &at10, &at20), 1);
  EXPECT_EQ(GxSort::byY(GxSort::ASCENDING, &at10, &also10), 0);
  // NaN is neither less nor greater than 10, so the comparison falls through to 0.
  EXPECT_EQ(GxSort::byY(GxSort::ASCENDING, &at10, &lost), 0);
  // The order flips the sign for values but not for nulls: a null sorts after a body either way.
  for (int32_t order : {GxSort::ASCENDING, GxSort::DESCENDING}) {
    EXPECT_EQ(GxSort::byY<Body>(order, &at10, nullptr), -1);
    EXPECT_EQ(GxSort::byY<Body>(order, nullptr, &at10), 1);
    EXPECT_EQ(GxSort::byY<Body>(order, nullptr, nullptr), 0);
  }
  EXPECT_EQ(GxSort::byValues(GxSort::ASCENDING, nan, 1), 0);

  // The stable sort keeps equal members in order and puts nulls last.
  Body b5{5, 4}, b1{1, 5}, b5b{5, 6};
  // Sorts a copy of the list and returns the ids in their new order, with -1 standing for a null.
  auto sortIds = [](std::vector<Body*> v) {
    rt::stableSort(v, [](Body* a, Body* b) { return GxSort::byY(GxSort::ASCENDING, a, b); });
    std::vector<int> ids;
    for (Body* b : v) ids.push_back(b ? b->id : -1);
    return ids;
  };
  // The keys 5, null, 1, 5, 20 become 1, 5, 5, 20, null. Ids 4 and 6 share the key 5 and keep
  // their input order.
  EXPECT_EQ(sortIds({&b5, nullptr, &b1, &b5b, &at20}), (std::vector<int>{5, 4, 6, 1, -1}));
  // With a NaN key the order around it is unspecified, but every member
  // survives, equal members keep their order and null stays last.
  std::vector<int> ids = sortIds({&b5, nullptr, &b1, &lost, &b5b, &at20});
  ASSERT_EQ(ids.size(), 6u);
  EXPECT_EQ(ids.back(), -1);
  // NaN compares equal to every number, so there is no single right order around it; the test
  // therefore asks only for the same set of ids.
  EXPECT_TRUE(std::is_permutation(ids.begin(), ids.end(), std::vector<int>{4, -1, 5, 3, 6, 1}.begin()));
  EXPECT_LT(std::find(ids.begin(), ids.end(), 4), std::find(ids.begin(), ids.end(), 6));

  // By name: statics and y read by name.
  Value cls = rt::resolveClass("gx.util.GxSort");
  EXPECT_EQ(rt::getStatic(cls, "ASCENDING"), Value(-1));
  auto r1 = rt::newRecord(), r2 = rt::newRecord();
  r1->set("y", Value(10));
  r2->set("y", Value(20));
  // Order 1 is descending, so 10 against 20 gives 1. A null first argument below gives 1 as well,
  // because nulls go last.
  EXPECT_EQ(rt::call(rt::getStatic(cls, "byY"), {Value(1), Value(r1), Value(r2)}), Value(1));
  EXPECT_EQ(rt::call(rt::getStatic(cls, "byY"), {Value(1), Value(), Value(r2)}), Value(1));
}

TEST_F(Helpers, UnicodeCountsCodePoints) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes
  EXPECT_EQ(GxUnicodeUtil::uLength(emoji), 1);
  // Indexes count code points, not bytes: the four bytes are one character at index 0, and index 1
  // is already past the end.
  EXPECT_EQ(GxUnicodeUtil::uCharCodeAt(emoji, 0), 0x1F600);
  EXPECT_EQ(GxUnicodeUtil::uCharCodeAt(emoji, 1), std::nullopt);
  EXPECT_EQ(GxUnicodeUtil::uCharCodeAt(emoji, -1), std::nullopt);

  // A negative start counts from the end, so -2 begins at "e", and one too far back is moved to 0.
  // A negative length shortens the text from start 0 (-1 gives "abcde"), but with start 1 the same
  // -1 still reaches the end. A length that is too long is clipped.
  struct Row {
    int32_t start, length;
    const char* want;
  } rows[] = {{-2, 5, "ef"}, {0, -1, "abcde"}, {1, -1, "bcdef"}, {-10, 2, "ab"},
              {6, 1, ""},    {2, 0, ""},       {0, -9, ""},      {4, 100, "ef"}};
  for (const auto& r : rows)
    EXPECT_EQ(GxUnicodeUtil::uSub("abcdef", r.start, r.length), r.want) << r.start << "," << r.length;
  EXPECT_EQ(GxUnicodeUtil::uSub("a" + emoji + "b", 1, 1), emoji);

  // Malformed bytes: each counts once, reads as U+FFFD, nothing passes the end.
  const std::string bad = "a\xC3";  // a truncated two-byte sequence at the very end
  EXPECT_EQ(GxUnicodeUtil::uLength(bad), 2);
  EXPECT_EQ(GxUnicodeUtil::uCharCodeAt(bad, 1), 0xFFFD);
  EXPECT_EQ(GxUnicodeUtil::uCharCodeAt(bad, 2), std::nullopt);
  // 0xFF and 0xFE never occur in valid UTF-8, so each counts as one character, and the x makes
  // three.
  EXPECT_EQ(GxUnicodeUtil::uLength("\xFF\xFE" "x"), 3);
  // Slicing copies the raw byte; only reading a code turns it into U+FFFD.
  EXPECT_EQ(GxUnicodeUtil::uSub(std::string("\xF0\x9F", 2), 1, 5), "\x9F");

  EXPECT_TRUE(GxUnicodeUtil::uEquals(Value(), Value()));
  EXPECT_FALSE(GxUnicodeUtil::uEquals(Value("a"), Value()));
  EXPECT_TRUE(GxUnicodeUtil::uEquals(Value(emoji), Value(emoji)));

  EXPECT_EQ(gx::UnicodeBuffer().addChar(65).toString(), "A");
  EXPECT_EQ(GxUnicodeUtil::uCharCodeAt(gx::UnicodeBuffer().addChar(0x1F600).toString(), 0), 0x1F600);
  // A surrogate is not a character on its own, so it is written as U+FFFD, the bytes EF BF BD. The
  // same happens below to 0x110000, one past the last code point, and to -1.
  EXPECT_EQ(gx::UnicodeBuffer("x").addChar(0xD800).toString(), "x\xEF\xBF\xBD");
  EXPECT_EQ(gx::UnicodeBuffer().addChar(0x110000).toString(), "\xEF\xBF\xBD");
  EXPECT_EQ(gx::UnicodeBuffer().addChar(-1).toString(), "\xEF\xBF\xBD");

  // By name.
  EXPECT_EQ(callStatic("gx.util.GxUnicodeUtil", "uSub", {Value("abcdef"), Value(-2), Value(5)}), Value("ef"));
  // The missing value, std::nullopt in the typed call, arrives as null here.
  EXPECT_TRUE(callStatic("gx.util.GxUnicodeUtil", "uCharCodeAt", {Value(emoji), Value(1)}).isNull());
  Value buf = callStatic("gx.util.UnicodeBuffer", "_new", {Value()});
  // By name the buffer is passed as an explicit first argument, and the returned one is carried
  // into the next call.
  buf = callStatic("gx.util.UnicodeBuffer", "addChar", {buf, Value(65)});
  EXPECT_EQ(callStatic("gx.util.UnicodeBuffer", "toString", {buf}), Value("A"));
}

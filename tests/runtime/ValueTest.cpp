/*
 * Pins how rt::Value behaves: which doubles are stored as integers, how values compare and print,
 * when two function values are equal, and how calls fill in arguments and errors carry values.
 * Tests that use the fixture classes call fx::boot() before creating objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Runtime.h"
#include "tests/runtime/Fixtures.h"

using rt::Value;

TEST(Value, IntegralSmallDoublesBecomeIntegers) {
  struct Row {
    double in;
    bool isInt;
  };
  // The rows mark both edges of the conversion: -1.0 and 255.0 become integers, while -2.0 and
  // 256.0 stay floats although they are whole.
  const Row rows[] = {{5.0, true},    {-0.0, true},  {255.0, true}, {256.0, false},
                      {-1.0, true},   {-2.0, false}, {0.5, false},  {std::nan(""), false},
                      {1e300, false}, {-1.5, false}};
  for (const auto& r : rows) {
    Value v(r.in);
    EXPECT_EQ(v.isInt(), r.isInt) << r.in;
    EXPECT_EQ(v.isFloat(), !r.isInt) << r.in;
  }
  // As an integer, -0.0 loses its sign. rawFloat skips the conversion, so 2.0 stays a float there.
  EXPECT_EQ(Value(-0.0).asInt(), 0);
  EXPECT_FALSE(std::signbit(Value(-0.0).asNumber()));
  EXPECT_TRUE(Value::rawFloat(2.0).isFloat());
}

TEST(Value, EqualityRules) {
  EXPECT_EQ(Value(2), Value(2.0));
  EXPECT_EQ(Value(300), Value(300.0));  // 300.0 stays a float
  EXPECT_EQ(Value("abc"), Value(std::string("abc")));
  EXPECT_NE(Value("abc"), Value("abd"));
  EXPECT_EQ(Value(), Value(nullptr));
  // Null, booleans and numbers are never equal across these kinds here, while integers and floats
  // compare by number.
  EXPECT_NE(Value(), Value(0));
  EXPECT_NE(Value(false), Value(0));
  EXPECT_NE(Value(std::nan("")), Value(std::nan("")));
  auto a = rt::newArray({Value(1)});
  auto b = rt::newArray({Value(1)});
  EXPECT_EQ(Value(a), Value(a));
  EXPECT_NE(Value(a), Value(b));  // objects by identity
}

TEST(Value, TextForms) {
  EXPECT_EQ(Value().toString(), "null");
  EXPECT_EQ(Value(true).toString(), "true");
  EXPECT_EQ(Value(-7).toString(), "-7");
  EXPECT_EQ(Value(0.1).toString(), "0.1");
  EXPECT_EQ(Value(1e21).toString(), "1e+21");
  auto arr = rt::newArray({Value(1), Value("x"), Value()});
  EXPECT_EQ(Value(arr).toString(), "[1,x,null]");
  arr->push(Value(arr));  // holds itself: the text still ends
  EXPECT_FALSE(Value(arr).toString().empty());
  // Takes the array out of itself, which ends the cycle before arr goes out of scope.
  arr->items.clear();
}

TEST(Value, BoundMethodsCompareByObjectAndMethod) {
  fx::boot();
  auto a = rt::New<fx::Basic>();
  auto b = rt::New<fx::Basic>();
  Value k1 = rt::field(Value(a), "kill");
  // A second way to look up the same method; the result must equal k1 even though it was fetched
  // separately.
  Value k2 = rt::getProperty(Value(a), "kill");
  Value k3 = rt::field(Value(b), "kill");
  Value d1 = rt::field(Value(a), "destroy");
  EXPECT_TRUE(k1.isFunction());
  EXPECT_EQ(k1, k2);
  EXPECT_NE(k1, k3);
  EXPECT_NE(k1, d1);
  // C++ bindings follow the same rule.
  EXPECT_EQ(Value(rt::bind(a.get(), &fx::Basic::kill)), Value(rt::bind(a.get(), &fx::Basic::kill)));
  EXPECT_NE(Value(rt::bind(a.get(), &fx::Basic::kill)), Value(rt::bind(b.get(), &fx::Basic::kill)));
  // Closures compare by identity.
  auto f = rt::fn([](rt::Args) { return Value(); });
  EXPECT_EQ(Value(f), Value(f));
  EXPECT_NE(Value(f), Value(rt::fn([](rt::Args) { return Value(); })));
}

TEST(Value, CallingFunctions) {
  fx::boot();
  auto g = rt::New<fx::Group>();
  Value add = rt::field(Value(g), "add");
  // The default for b is 10, so a lone 2 gives 12, and an empty call gives 0 + 10.
  EXPECT_EQ(rt::call(add, {Value(2), Value(3)}).asInt(), 5);
  EXPECT_EQ(rt::call(add, {Value(2)}).asInt(), 12);                       // default for b
  EXPECT_EQ(rt::call(add, {Value(2), Value(), Value(99)}).asInt(), 12);    // null takes default, extra ignored
  EXPECT_EQ(rt::call(add, {}).asInt(), 10);                               // a: no default gives 0
  try {
    rt::call(Value(), {});
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Null Function Pointer");
  }
  // A value that is not a function throws as well, not just null.
  EXPECT_THROW(rt::call(Value(3), {}), rt::Error);
}

TEST(Value, ErrorsCarryValues) {
  rt::Error e(Value(42));
  EXPECT_EQ(e.value().asInt(), 42);
  // The message is the text form of the carried value.
  EXPECT_STREQ(e.what(), "42");
  try {
    throw rt::KitError("kit");
  } catch (const rt::Error& err) {
    EXPECT_NE(dynamic_cast<const rt::KitError*>(&err), nullptr);
  }
}

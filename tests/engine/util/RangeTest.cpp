/*
 * Checks two kinds of small values: enumerations seen through the runtime, and ranges with a
 * start, an end and an active flag. Enumeration members are looked up by ordinal, text and enum
 * name and must lead to one shared object. Ranges are built typed and by name, and equality is
 * tested across both forms.
 */
#include <gtest/gtest.h>

#include "engine/util/Boot.h"
#include "engine/util/GxAxes.h"
#include "engine/util/GxHorizontalAlign.h"
#include "engine/util/GxRange.h"
#include "engine/util/GxVerticalAlign.h"

using gx::GxRange;
using rt::Value;

TEST(Enumerations, OrdinalsTextsAndNames) {
  gx::bootBase();
  struct Row {
    Value member;
    int32_t ordinal;
    const char* text;
    const char* enumName;
  } rows[] = {
      {rt::toValue(gx::GxAxes::XY), 2, "XY", "gx.util.GxAxes"},
      {rt::toValue(gx::GxHorizontalAlign::CENTER), 1, "CENTER", "gx.util.GxHorizontalAlign"},
      {rt::toValue(gx::GxVerticalAlign::CENTER), 1, "CENTER", "gx.util.GxVerticalAlign"},
      {rt::toValue(gx::GxVerticalAlign::BOTTOM), 2, "BOTTOM", "gx.util.GxVerticalAlign"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.member.as<rt::EnumValue>()->index(), r.ordinal);
    EXPECT_EQ(r.member.toString(), r.text);
    const rt::EnumInfo* e = rt::resolveEnum(r.enumName);
    ASSERT_NE(e, nullptr);
    // Compares object identity, not text: looking a member up by name must not make a second
    // value.
    EXPECT_EQ(e->find(r.text).asObject(), r.member.asObject());  // one shared value
  }
  EXPECT_THROW(rt::resolveEnum("gx.util.GxAxes")->create("Z"), rt::Error);
  // Both members have ordinal 1 and the text CENTER, yet belong to different enumerations and must
  // stay unequal.
  EXPECT_NE(rt::toValue(gx::GxHorizontalAlign::CENTER), rt::toValue(gx::GxVerticalAlign::CENTER));
}

TEST(Range, ConstructSetAndEquals) {
  gx::bootBase();
  // With one argument the end takes the value of the start, so the range covers a single point.
  auto r = rt::New<GxRange<int32_t>>(5);
  EXPECT_EQ(r->start, 5);
  EXPECT_EQ(r->end, 5);
  EXPECT_TRUE(r->active);

  auto s = rt::New<GxRange<int32_t>>(1, 9);
  s->active = false;
  // set with one value moves both ends, returns the same object for chaining and leaves active as
  // it was.
  EXPECT_EQ(s->set(3), s);
  EXPECT_EQ(s->start, 3);
  EXPECT_EQ(s->end, 3);
  EXPECT_FALSE(s->active);

  auto a = rt::New<GxRange<int32_t>>(1, 2), b = rt::New<GxRange<int32_t>>(1, 2), c = rt::New<GxRange<int32_t>>(1, 3);
  // The flag differs on purpose: equals looks at start and end only.
  b->active = false;
  EXPECT_TRUE(a->equals(b));
  EXPECT_FALSE(a->equals(c));
  EXPECT_FALSE(a->equals(rt::Ref<GxRange<int32_t>>()));
  auto i2 = rt::New<GxRange<int32_t>>(2);
  // rawFloat keeps 2.0 a float, so the next check really compares an integer with a float.
  auto f2 = rt::New<GxRange<Value>>(Value::rawFloat(2.0));
  EXPECT_TRUE(f2->start.isFloat());
  EXPECT_TRUE(i2->equals(f2));

  // By name: the dynamic form, constructor defaults, equals across forms.
  Value dyn = rt::createInstance(rt::resolveClass("gx.util.GxRange"), std::vector<Value>{Value("a")});
  EXPECT_EQ(rt::field(dyn, "end"), Value("a"));
  EXPECT_EQ(rt::field(dyn, "active"), Value(true));
  Value typed = rt::createInstance(rt::resolveClass("gx.util.GxRange_Int"), std::vector<Value>{Value(2), Value(2)});
  EXPECT_EQ(rt::callMethod(typed, "equals", std::vector<Value>{Value(f2)}), Value(true));
  // A null argument is answered with false, as in the typed call.
  EXPECT_EQ(rt::callMethod(typed, "equals", std::vector<Value>{Value()}), Value(false));
  // Reflection lists the fields in this order.
  EXPECT_EQ(rt::fields(dyn), (std::vector<std::string>{"start", "end", "active"}));
}

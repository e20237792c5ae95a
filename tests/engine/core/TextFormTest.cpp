// The text forms of the basic object and of ranges go through the debug text
// builder: label-value pairs, numbers rounded, every pair back in its pool.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxBasic.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "engine/util/GxRange.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Reflect.h"

namespace {

class TextForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gx::bootBase();
    gx::bootCore();
    gx::bootFacade();
    gx::bootRender();
  }
};

TEST_F(TextForm, BasicObjectShowsItsFourFlags) {
  auto b = rt::New<gx::GxBasic>();
  b->kill();
  EXPECT_EQ(b->toString(), "(active: true | visible: true | alive: false | exists: false)");
  EXPECT_EQ(rt::Value(b).toString(), b->toString());
  EXPECT_EQ(rt::callMethod(rt::Value(b), "toString", {}), rt::Value(b->toString()));
}

TEST_F(TextForm, RangesShowStartAndEnd) {
  int32_t pooled = gx::LabelValuePair::_pool->get_length();
  auto r = rt::New<gx::GxRange<rt::Value>>(rt::Value(1.23456), rt::Value("z"));
  EXPECT_EQ(r->toString(), "(start: 1.235 | end: z)");
  auto i = rt::New<gx::GxRange<int32_t>>(3);
  EXPECT_EQ(i->toString(), "(start: 3 | end: 3)");
  EXPECT_GE(gx::LabelValuePair::_pool->get_length(), std::max(pooled, 2));  // the pairs went back
}

}  // namespace

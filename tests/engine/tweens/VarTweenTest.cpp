#include <gtest/gtest.h>

#include "../core/CoreFixture.h"
#include "engine/math/GxPoint.h"
#include "engine/tweens/Boot.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/VarTween.h"

namespace {

class VarTweenTest : public gxtest::CoreTest {
 protected:
  void SetUp() override {
    gxtest::CoreTest::SetUp();
    gx::bootTweens();
    manager = rt::New<gx::GxTweenManager>();
  }
  void TearDown() override {
    manager->clear();
    manager->destroy();
    manager = nullptr;
    gx::resetTweens();
    gxtest::CoreTest::TearDown();
  }
  rt::Ref<gx::GxTweenManager> manager;
};

rt::Ref<rt::Record> props(const char* name, rt::Value v) {
  auto r = rt::newRecord();
  r->set(name, v);
  return r;
}

TEST_F(VarTweenTest, FieldThroughSetterReachesExactEnd) {
  auto p = rt::New<gx::GxPoint>(20.0, 0.0);
  auto t = manager->tween(rt::Value(p), rt::Value(props("x", rt::Value(100))), 1);
  manager->update(0.25);
  EXPECT_DOUBLE_EQ(p->x, 40);
  for (int i = 0; i < 3; ++i) manager->update(0.25);
  EXPECT_EQ(p->x, 100);
  EXPECT_TRUE(t->finished);
}

TEST_F(VarTweenTest, PathsAndErrors) {
  auto holder = rt::newRecord();
  auto inner = rt::New<gx::GxPoint>(0.0, 0.0);
  holder->set("scale", rt::Value(inner));
  auto t = manager->tween(rt::Value(holder), rt::Value(props("scale.x", rt::Value(2))), 1);
  EXPECT_TRUE(t->isTweenOf(rt::Value(inner), rt::Value("x")));
  EXPECT_FALSE(t->isTweenOf(rt::Value(holder), rt::Value()));
  for (int i = 0; i < 4; ++i) manager->update(0.25);
  EXPECT_EQ(inner->x, 2);
  try {
    manager->tween(rt::Value(holder), rt::Value(props("foo.x", rt::Value(1))), 1);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "The object does not have the property \"foo\" in \"foo.x\"");
  }
  manager->tween(rt::Value(holder), rt::Value(props("missing", rt::Value(1))), 1);
  try {
    manager->update(0.1);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "The object does not have the property \"missing\"");
  }
}

TEST_F(VarTweenTest, EmptyPropertiesFinishWithoutWriting) {
  auto t = manager->tween(rt::Value(rt::newRecord()), rt::Value(rt::newRecord()), 0.5);
  manager->update(0.25);
  manager->update(0.3);
  EXPECT_TRUE(t->finished);
}

}  // namespace

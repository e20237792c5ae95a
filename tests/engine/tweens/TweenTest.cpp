#include <gtest/gtest.h>

#include <vector>

#include "../core/CoreFixture.h"
#include "engine/tweens/Boot.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/NumTween.h"

namespace {

class TweenTest : public gxtest::CoreTest {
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

rt::Ref<rt::Record> opts(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
  auto r = rt::newRecord();
  for (auto& [k, v] : fields) r->set(k, v);
  return r;
}

TEST_F(TweenTest, TypeSubstitutionsAndDefaultWrittenIntoOptions) {
  struct Case { int in, stored; bool backward; };
  for (Case c : {Case{0, 8, false}, Case{16, 17, true}, Case{20, 20, true}, Case{18, 18, true}}) {
    auto t = manager->num(0, 1, 1, opts({{"type", rt::Value(c.in)}}));
    EXPECT_EQ(t->type, c.stored);
    EXPECT_EQ(t->backward, c.backward);
  }
  auto empty = rt::newRecord();
  manager->num(0, 1, 1, empty);
  EXPECT_EQ(empty->get("type").asInt(), 8);
}

TEST_F(TweenTest, NumberStepsAndPingPong) {
  std::vector<double> got;
  auto f = rt::fn([&](rt::Args a) { got.push_back(a[0].asNumber()); return rt::Value(); });
  manager->num(0, 10, 1, nullptr, f);
  for (int i = 0; i < 4; ++i) manager->update(0.25);
  EXPECT_EQ(got, (std::vector<double>{2.5, 5, 7.5, 10}));
  EXPECT_TRUE(manager->_tweens.empty());

  auto p = manager->num(0, 1, 1, opts({{"type", rt::Value(4)}}));
  std::vector<double> scales;
  for (int i = 0; i < 9; ++i) {
    manager->update(0.25);
    scales.push_back(p->scale);
  }
  EXPECT_EQ(scales, (std::vector<double>{0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0, 0.25}));
}

TEST_F(TweenTest, AccumulatedTimeAt120Hz) {
  auto t = manager->num(0, 1, 1);
  const double step = (1000.0 / 120) / 1000;
  for (int i = 0; i < 120; ++i) manager->update(step);
  EXPECT_FALSE(t->finished);
  manager->update(step);
  EXPECT_TRUE(t->finished);
}

TEST_F(TweenTest, DurationsZeroNegativeNaN) {
  int calls = 0;
  auto count = rt::fn([&](rt::Args) { ++calls; return rt::Value(); });
  auto zero = manager->num(0, 1, 0, opts({{"onUpdate", rt::Value(count)}, {"onComplete", rt::Value(count)}}));
  auto nan = manager->num(0, 1, NAN, opts({{"onUpdate", rt::Value(count)}}));
  auto neg = manager->num(0, 1, -1);
  manager->update(0.1);
  manager->update(0.1);
  EXPECT_FALSE(zero->active);
  EXPECT_EQ(calls, 2);  // the NaN tween's onUpdate, twice
  EXPECT_FALSE(nan->finished);
  EXPECT_EQ(neg->executions, 1);
}

TEST_F(TweenTest, ChainsAndCancel) {
  std::vector<int> started;
  auto mark = [&](int n) { return opts({{"onStart", rt::Value(rt::fn([&, n](rt::Args) { started.push_back(n); return rt::Value(); }))}}); };
  auto a = manager->num(0, 1, 0.5, mark(1));
  auto b = manager->num(0, 1, 0.5, mark(2));
  auto c = manager->num(0, 1, 0.5, mark(3));
  a->then(b)->then(c);
  for (int i = 0; i < 6; ++i) manager->update(0.25);
  EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));

  started.clear();
  auto d = manager->num(0, 1, 0.5, mark(4));
  auto e = manager->num(0, 1, 0.5, mark(5));
  d->then(e);
  d->cancelChain();
  for (int i = 0; i < 4; ++i) manager->update(0.25);
  EXPECT_TRUE(started.empty());
}

TEST_F(TweenTest, CancelFromOwnUpdateAndClearCallNothing) {
  int completes = 0;
  rt::Ref<gx::NumTween> t;
  auto o = opts({{"onUpdate", rt::Value(rt::fn([&](rt::Args a) {
                   a[0].as<gx::GxTween>()->cancel();
                   return rt::Value();
                 }))},
                 {"onComplete", rt::Value(rt::fn([&](rt::Args) { ++completes; return rt::Value(); }))}});
  t = manager->num(0, 1, 1, o);
  manager->update(0.25);
  EXPECT_EQ(t->executions, 1);
  EXPECT_EQ(completes, 0);
  manager->num(0, 1, 1, opts({{"type", rt::Value(1)}}));
  manager->clear();
  EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(TweenTest, NullObjectRaises) {
  EXPECT_THROW(manager->cancelTweensOf(rt::Value()), rt::Error);
}

}  // namespace

/*
 * Pins down the exact number sequence of a seeded generator and how many draws its methods
 * consume, since an extra draw would shift what follows. Tests build generators through seeded()
 * and compare get_currentSeed() before and after calls, or step a twin generator until both states
 * agree. The source of fresh seeds is shared static state, so the test that replaces it puts the
 * former one back. The last test repeats some calls through the runtime's by-name access.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/GxRandom.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

using gx::GxColor;
using gx::GxRandom;

namespace {
rt::Ref<GxRandom> seeded(int32_t seed) { return rt::New<GxRandom>(seed); }
}  // namespace

TEST(Random, SequenceFollowsTheRule) {
  auto r = seeded(1);
  EXPECT_EQ(r->generate(), 48271);
  EXPECT_EQ(r->generate(), 182605794);  // 48271^2 mod (2^31 - 1)
  auto s = seeded(1);
  // The first state, 48271, is about 0.00002 of the modulus, so 1..100 gives 1; the second,
  // 182605794, is about 0.085 of it, so the result is 1 + 8 = 9.
  EXPECT_EQ(s->int_(1, 100), 1);
  EXPECT_EQ(s->int_(1, 100), 9);
  EXPECT_EQ(seeded(0)->get_currentSeed(), 1);
  EXPECT_EQ(seeded(-5)->get_currentSeed(), 1);
  auto top = seeded(2147483647);
  EXPECT_EQ(top->get_currentSeed(), 2147483646);
  EXPECT_EQ(top->initialSeed, 2147483646);
  // 2147483646 is -1 modulo 2147483647, so the product is -48271, which wraps to 2147483647 -
  // 48271.
  EXPECT_EQ(top->generate(), 2147435376);
  EXPECT_EQ(seeded(1)->int_(), 48271);  // no arguments: the raw state
}

TEST(Random, RestartingFromTheInitialSeedRepeats) {
  auto r = seeded(12345);
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(r->float_(-3, 7));
  r->set_currentSeed(r->initialSeed);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r->float_(-3, 7), first[size_t(i)]);
}

TEST(Random, FreshSeedsComeFromTheInjectedSource) {
  auto previous = GxRandom::setUniformSource([] { return 0.5; });
  auto r = rt::New<GxRandom>();
  EXPECT_EQ(r->initialSeed, 1073741823);  // trunc(0.5 * 2147483647)
  GxRandom::setUniformSource([] { return 0.0; });
  EXPECT_EQ(r->resetInitialSeed(), 1);  // clamped into 1..2147483646
  GxRandom::setUniformSource(std::move(previous));
}

TEST(Random, DrawCounts) {
  auto r = seeded(99);
  int32_t before = r->get_currentSeed();
  std::vector<int32_t> five{5};
  EXPECT_EQ(r->int_(5, 5, &five), 5);
  EXPECT_EQ(r->get_currentSeed(), before);  // no draw
  // Reversed bounds are accepted and both ends stay reachable.
  for (int i = 0; i < 200; ++i) {
    int32_t v = r->int_(3, 1);
    EXPECT_TRUE(v >= 1 && v <= 3) << v;
  }
  std::vector<int32_t> seven{7};
  // This range holds 2^31 values, one more than int32_t can count, so a span computed in 32 bits
  // would overflow and could give negatives.
  for (int i = 0; i < 200; ++i) EXPECT_GE(r->int_(0, 2147483647, &seven), 0);

  // Runs the body on one generator, then steps its twin until the states match; the number of
  // steps is the number of draws. The cap of 10 ends the loop when the states never meet, so 10
  // can also mean no match.
  auto counted = [](auto&& body) {
    auto a = seeded(7), b = seeded(7);
    body(*a);
    int draws = 0;
    while (b->get_currentSeed() != a->get_currentSeed() && draws < 10) b->generate(), ++draws;
    return draws;
  };
  EXPECT_EQ(counted([](GxRandom& g) { EXPECT_FALSE(g.bool_(0)); }), 1);
  EXPECT_EQ(counted([](GxRandom& g) { EXPECT_TRUE(g.bool_(100)); }), 1);
  // The first call draws twice and keeps a spare, the second uses that up, and the third draws
  // twice again: 2 + 0 + 2 = 4.
  EXPECT_EQ(counted([](GxRandom& g) {
              g.floatNormal();
              g.floatNormal(10, 0);  // the spare, without a draw
              g.floatNormal();
            }),
            4);
  EXPECT_EQ(counted([](GxRandom& g) { EXPECT_EQ(g.weightedPick({}), 0); }), 0);
  EXPECT_EQ(counted([](GxRandom& g) { EXPECT_EQ(g.weightedPick({0, 0}), 0); }), 0);
  EXPECT_EQ(counted([](GxRandom& g) { EXPECT_EQ(g.color(GxColor(GxColor::RED), std::nullopt, 255).get_red(), 255); }),
            2);  // green and blue only
  EXPECT_EQ(counted([](GxRandom& g) { g.color(std::nullopt, std::nullopt, std::nullopt, true); }), 2);
}

TEST(Random, PicksAndFloats) {
  auto r = seeded(4242);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r->weightedPick({0, 1}), 1);
  std::vector<std::string> objects{"a", "b", "c", "d", "e"};
  for (int i = 0; i < 200; ++i) {
    const std::string* o = r->getObject(objects, nullptr, 3, 1);
    ASSERT_TRUE(o);
    EXPECT_TRUE(*o == "b" || *o == "c" || *o == "d") << *o;
  }
  // Objects beyond the end of a shorter weight list cannot be picked, so only the first two come
  // up.
  std::vector<double> shortWeights{1, 1};
  for (int i = 0; i < 50; ++i) {
    const std::string* o = r->getObject(objects, &shortWeights);
    EXPECT_TRUE(*o == "a" || *o == "b");
  }
  EXPECT_EQ(r->getObject(std::vector<std::string>{}), nullptr);
  for (int i = 0; i < 1000; ++i) {
    double f = r->float_();
    EXPECT_TRUE(f > 0 && f < 1);
  }
}

TEST(Random, FullyExcludedRangesRaiseInsteadOfHanging) {
  auto r = seeded(3);
  // The repeated 2 makes four entries for three values, so the list's length alone does not tell
  // whether a value is left.
  std::vector<int32_t> all{1, 2, 3, 2};
  int32_t before = r->get_currentSeed();
  EXPECT_THROW(r->int_(1, 3, &all), rt::Error);
  EXPECT_EQ(r->get_currentSeed(), before);  // refused without a draw
  std::vector<int32_t> most{1, 3};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r->int_(3, 1, &most), 2);
  // Two doubles apart by one step: every draw rounds to one of the bounds.
  double lo = 1.0, hi = std::nextafter(1.0, 2.0);
  std::vector<double> both{lo, hi};
  EXPECT_THROW(r->float_(lo, hi, &both), rt::Error);
}

TEST(Random, ByName) {
  rt::Value r(seeded(1));
  EXPECT_EQ(rt::callMethod(r, "int", {}), rt::Value(48271));
  rt::Value args[] = {rt::Value(5), rt::Value(5), rt::Value(rt::newArray({rt::Value(5)}))};
  EXPECT_EQ(rt::callMethod(r, "int", rt::Args(args)), rt::Value(5));
  rt::setProperty(r, "currentSeed", rt::Value(1));
  EXPECT_EQ(rt::getProperty(r, "currentSeed"), rt::Value(1));
  rt::Value pick[] = {rt::Value(rt::newArray({rt::Value("only")}))};
  EXPECT_EQ(rt::callMethod(r, "getObject_Array_String", rt::Args(pick)), rt::Value("only"));
  EXPECT_EQ(rt::getStatic(rt::resolveClass("gx.math.GxRandom"), "MODULUS"), rt::Value(2147483647));
}

#include <gtest/gtest.h>

#include "engine/util/Boot.h"
#include "engine/util/GxBitmapDataPool.h"
#include "runtime/Reflect.h"
#include "tests/engine/util/access/GxBitmapDataPoolAccess.h"

using gx::GxBitmapDataPool;
using platform::BitmapData;
using Pool = GxBitmapDataPool;
using PoolAccess = gxtest::Access<GxBitmapDataPool>;

namespace {

class BitmapPool : public ::testing::Test {
 protected:
  void SetUp() override { gx::bootBase(); }
  void TearDown() override { gx::resetBase(); }

  // The list invariants: ends null-terminated, length nodes from head to tail.
  static void expectConsistent() {
    int32_t n = 0;
    gx::GxBitmapDataPoolNode* last = nullptr;
    for (auto* node = PoolAccess::_head().get(); node; node = node->next.get()) {
      EXPECT_EQ(node->prev, last);
      last = node;
      ++n;
    }
    EXPECT_EQ(n, Pool::length);
    EXPECT_EQ(PoolAccess::_tail().get(), last);
  }
};

rt::Ref<BitmapData> bmp(int32_t w = 4, int32_t h = 4) { return rt::New<BitmapData>(w, h, true, 0); }

}  // namespace

TEST_F(BitmapPool, MostRecentFirstAndEviction) {
  std::vector<rt::Ref<BitmapData>> put;
  for (int i = 0; i < 9; ++i) {
    put.push_back(bmp());
    Pool::put(put.back());
  }
  EXPECT_EQ(Pool::length, 8);
  EXPECT_TRUE(put[0]->disposed());  // the first put went out
  EXPECT_FALSE(put[1]->disposed());
  expectConsistent();
  EXPECT_EQ(Pool::get(4, 4), put[8]);
  EXPECT_EQ(Pool::get(4, 4), put[7]);
  EXPECT_EQ(Pool::length, 6);
  expectConsistent();
}

TEST_F(BitmapPool, MatchingRules) {
  auto a = bmp(8, 8), opaque = rt::New<BitmapData>(8, 8, false, 0);
  Pool::put(a);
  Pool::put(opaque);
  // Too large for everything pooled: a new one, the pool unchanged.
  auto big = Pool::get(9, 9);
  EXPECT_NE(big, a);
  EXPECT_EQ(uint32_t(big->getPixel32(0, 0)), 0xFFFFFFFFu);  // default fill
  EXPECT_EQ(Pool::length, 2);
  // Exact size refuses the larger one.
  EXPECT_NE(Pool::get(4, 4, true, std::nullopt, true), a);
  // Transparency must match; a reused bitmap is filled over the asked area only.
  a->setPixel32(7, 7, 0x12345678);
  auto got = Pool::get(4, 4, true, int32_t(0x11223344));
  EXPECT_EQ(got, a);
  EXPECT_EQ(uint32_t(a->getPixel32(3, 3)), 0x11223344u);
  EXPECT_EQ(a->getPixel32(7, 7), 0x12345678);
  EXPECT_EQ(Pool::get(8, 8, false), opaque);
  EXPECT_EQ(Pool::length, 0);
  expectConsistent();
}

TEST_F(BitmapPool, CapacityChanges) {
  Pool::set_maxLength(1);
  auto a = bmp(), b = bmp();
  Pool::put(a);
  Pool::put(b);
  EXPECT_EQ(Pool::length, 1);
  EXPECT_EQ(PoolAccess::_head()->bmd, b);
  EXPECT_TRUE(a->disposed());
  expectConsistent();

  // Capacity 0: nothing can stay, so the incoming bitmap is freed.
  Pool::set_maxLength(0);
  EXPECT_TRUE(b->disposed());
  auto c = bmp();
  Pool::put(c);
  EXPECT_TRUE(c->disposed());
  EXPECT_EQ(Pool::length, 0);
  expectConsistent();

  // A write by name runs the setter, which evicts from the tail.
  rt::Value cls = rt::resolveClass("gx.util.GxBitmapDataPool");
  rt::setStatic(cls, "maxLength", rt::Value(3));
  for (int i = 0; i < 3; ++i) Pool::put(bmp());
  auto oldest = PoolAccess::_tail()->bmd;
  rt::setStatic(cls, "maxLength", rt::Value(2));
  EXPECT_EQ(rt::getStatic(cls, "maxLength").asNumber(), 2);
  EXPECT_EQ(Pool::length, 2);
  EXPECT_TRUE(oldest->disposed());
  expectConsistent();

  Pool::clear();
  EXPECT_EQ(Pool::length, 0);
  EXPECT_FALSE(PoolAccess::_head());
  EXPECT_FALSE(PoolAccess::_tail());
}

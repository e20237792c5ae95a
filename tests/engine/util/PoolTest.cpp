/*
 * Checks a pool that keeps released objects for reuse, through a table of cases that each start on
 * a fresh pool. The cases follow objects through put and get and read both the pool's length,
 * which says how many are available, and its storage array, which can hold more entries than that.
 * A counter of constructed objects and a count of destroy calls on each one tell reuse from
 * creation. The last test drives pools through reflection.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/util/Boot.h"
#include "engine/util/GxPool.h"
#include "tests/engine/util/Counted.h"
#include "tests/engine/util/access/GxPoolAccess.h"

using fx::Counted;
using gx::GxPool;
using rt::Ref;
using rt::Value;
using CountedPoolAccess = gxtest::Access<GxPool<Counted>>;

namespace {

struct PoolCase {
  // Becomes the suffix of the test's name, so it must be unique and made only of letters, digits
  // and underscores.
  const char* name;
  // Runs against a fresh pool; a and b are two objects made outside it.
  std::function<void(GxPool<Counted>&, const Ref<Counted>&, const Ref<Counted>&)> check;
};

class Pool : public ::testing::TestWithParam<PoolCase> {
 protected:
  void SetUp() override { gx::bootBase(); }
};

const PoolCase kPoolCases[] = {
    {"EmptyGetMakesNewObjects",
     [](GxPool<Counted>& p, const Ref<Counted>&, const Ref<Counted>&) {
       // The counter is static and keeps growing from test to test, so only the difference from
       // here means anything.
       int32_t before = Counted::made;
       Ref<Counted> x = p.get(), y = p.get();
       ASSERT_TRUE(x && y);
       EXPECT_NE(x, y);
       EXPECT_EQ(Counted::made, before + 2);
       EXPECT_EQ(p.get_length(), 0);
       EXPECT_TRUE(CountedPoolAccess::_pool(p).empty());
     }},
    {"LastInFirstOut",
     [](GxPool<Counted>& p, const Ref<Counted>& a, const Ref<Counted>& b) {
       p.put(a);
       p.put(b);
       EXPECT_EQ(p.get(), b);
       EXPECT_EQ(p.get(), a);
       Ref<Counted> fresh = p.get();
       EXPECT_TRUE(fresh && fresh != a && fresh != b);
     }},
    {"PutTwiceStoresOnceAndEmptiesOnce",
     [](GxPool<Counted>& p, const Ref<Counted>& a, const Ref<Counted>&) {
       p.put(a);
       p.put(a);
       EXPECT_EQ(p.get_length(), 1);
       // The second put finds the object already available, so it neither stores nor destroys it
       // again.
       EXPECT_EQ(a->destroyed, 1);
     }},
    {"PutAfterGetStoresAgainOverStaleEntry",
     [](GxPool<Counted>& p, const Ref<Counted>& a, const Ref<Counted>&) {
       p.put(a);
       // get only lowers the length and leaves the entry in the array. The next put must not take
       // that leftover for an available object; it writes over index 0, so the array stays at one
       // entry.
       EXPECT_EQ(p.get(), a);  // stale entry stays at index 0
       p.put(a);
       EXPECT_EQ(p.get_length(), 1);
       EXPECT_EQ(CountedPoolAccess::_pool(p).size(), 1u);
       EXPECT_EQ(a->destroyed, 2);
     }},
    {"PutUnsafeTwiceMakesTwoAvailable",
     [](GxPool<Counted>& p, const Ref<Counted>& a, const Ref<Counted>&) {
       // putUnsafe skips the duplicate check but still destroys on each call. The same object is
       // then handed out twice, so callers must know that it is not in the pool yet.
       p.putUnsafe(a);
       p.putUnsafe(a);
       EXPECT_EQ(p.get_length(), 2);
       EXPECT_EQ(p.get(), a);
       EXPECT_EQ(p.get(), a);
       EXPECT_EQ(a->destroyed, 2);
     }},
    {"PreAllocate",
     [](GxPool<Counted>& p, const Ref<Counted>&, const Ref<Counted>&) {
       p.preAllocate(0);
       // A negative count is treated like zero.
       p.preAllocate(-3);
       EXPECT_EQ(p.get_length(), 0);
       EXPECT_TRUE(CountedPoolAccess::_pool(p).empty());
       p.preAllocate(3);
       EXPECT_EQ(p.get_length(), 3);
       EXPECT_EQ(p.get()->destroyed, 0);  // new objects are not emptied
     }},
    {"ClearReturnsOldStorageWithStaleEntries",
     [](GxPool<Counted>& p, const Ref<Counted>& a, const Ref<Counted>& b) {
       p.put(a);
       p.put(b);
       EXPECT_EQ(p.get(), b);  // b is now stale at index 1
       // clear hands over the whole storage array, including b, which was already taken out. Its
       // length of 2 is therefore not the number of objects that were available.
       Ref<rt::Array> old = p.clear();
       ASSERT_TRUE(old);
       ASSERT_EQ(old->length(), 2);
       EXPECT_EQ(old->get(0).asObject(), a.get());
       EXPECT_EQ(old->get(1).asObject(), b.get());
       EXPECT_EQ(p.get_length(), 0);
       Ref<Counted> fresh = p.get();
       EXPECT_TRUE(fresh && fresh != a && fresh != b);
     }},
    {"PutNullDoesNothing",
     [](GxPool<Counted>& p, const Ref<Counted>&, const Ref<Counted>&) {
       p.put(nullptr);
       p.putUnsafe(nullptr);
       EXPECT_EQ(p.get_length(), 0);
       EXPECT_TRUE(CountedPoolAccess::_pool(p).empty());
     }},
};

TEST_P(Pool, Behaves) {
  auto pool = GxPool<Counted>::create();
  Ref<Counted> a = rt::New<Counted>(), b = rt::New<Counted>();
  // An ASSERT that fails inside a case leaves only the lambda, so nothing should follow this call
  // that relies on its success.
  GetParam().check(*pool, a, b);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pool, ::testing::ValuesIn(kPoolCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoolByName, EachInstanceIsItsOwnClass) {
  gx::bootBase();
  auto pool = GxPool<Counted>::create();
  Value p(pool);
  EXPECT_EQ(rt::getClassName(rt::getClass(p)), "gx.util.GxPool_fx_Counted");
  EXPECT_TRUE(rt::isOfType(p, rt::resolveClass("gx.util.IGxPool")));
  // The untyped pool, made by name, hands out any IGxDestroyable.
  Value any = rt::createInstance(rt::resolveClass("gx.util.GxPool"), std::vector<Value>{rt::classValueOf<Counted>()});
  ASSERT_FALSE(any.isNull());
  Value made = rt::callMethod(any, "get", {});
  // The pool built from a class value knows its element type only at run time, so the result is
  // cast back to Counted.
  EXPECT_NE(made.as<Counted>(), nullptr);
  rt::callMethod(any, "put", std::vector<Value>{made});
  EXPECT_EQ(rt::getProperty(any, "length"), Value(1));
  EXPECT_EQ(made.as<Counted>()->destroyed, 1);
  // Storage reads by name as an array; a class whose instances are not the
  // pooled type makes get answer null.
  EXPECT_EQ(rt::field(any, "_pool").as<rt::Array>()->length(), 1);
  rt::callMethod(p, "clear", {});
  rt::setField(p, "_class", rt::classValueOf<gx::GxPoolAny>());
  // With nothing stored, get has to build from _class. An instance of GxPoolAny is not a Counted,
  // so the answer is null; a null class below gives the same.
  EXPECT_EQ(pool->get(), nullptr);
  rt::setField(p, "_class", Value());
  EXPECT_EQ(pool->get(), nullptr);
}

}  // namespace

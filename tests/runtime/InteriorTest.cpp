// Helpers kept inside their owner's allocation: a reference to one keeps the
// owner alive, the slot counts what it names except what lives in its own
// owner, and by name the slot is the reference it stands for.
#include <gtest/gtest.h>

#include "runtime/Interior.h"
#include "runtime/Reflect.h"
#include "runtime/Runtime.h"

namespace {

int ownersFreed = 0;

class Part : public rt::Object {
  GX_CLASS(Part, rt::Object)
 public:
  double value = 0;
  void construct(double v = 0) { value = v; }
};

// A helper with helpers of its own.
class Middle : public rt::Object {
  GX_CLASS(Middle, rt::Object)
 public:
  rt::InteriorRef<Part> inner{*this};
  void construct() { inner.useOwn(7); }
};

class Owner : public rt::Object {
  GX_CLASS(Owner, rt::Object)
 public:
  rt::InteriorRef<Part> part{*this};
  rt::InteriorRef<Part> other{*this};
  rt::InteriorRef<Middle> middle{*this};
  ~Owner() override { ++ownersFreed; }
  void construct() {
    part.useOwn(1);
    other.useOwn(2);
    middle.useOwn();
  }
};

}  // namespace

GX_DEFINE_CLASS(Part, "test.interior.Part") { c.field("value", &Part::value).constructor<double>({0}); }
GX_DEFINE_CLASS(Middle, "test.interior.Middle") { c.field("inner", &Middle::inner); }
GX_DEFINE_CLASS(Owner, "test.interior.Owner") {
  c.field("part", &Owner::part).field("other", &Owner::other).field("middle", &Owner::middle);
}

namespace {

class Interior : public ::testing::Test {
 protected:
  void SetUp() override { ownersFreed = 0; }
};

TEST_F(Interior, AHelperHeldElsewhereKeepsItsOwnerAlive) {
  auto owner = rt::New<Owner>();
  EXPECT_EQ(owner->refCount(), 1);  // its slots naming its own helpers count nothing
  rt::Ref<Part> held = owner->part;
  rt::Ref<Part> deep = owner->middle->inner;  // a helper's own helper counts on the outermost owner
  EXPECT_EQ(owner->refCount(), 3);
  EXPECT_EQ(held->refCount(), 3);
  owner = nullptr;
  EXPECT_EQ(ownersFreed, 0);
  held->value = 5;  // still the owner's memory, still alive
  EXPECT_EQ(held->value, 5);
  EXPECT_EQ(deep->value, 7);
  held = nullptr;
  EXPECT_EQ(ownersFreed, 0);
  deep = nullptr;
  EXPECT_EQ(ownersFreed, 1);
}

TEST_F(Interior, TheSlotCountsWhatLivesOutsideItsOwner) {
  auto owner = rt::New<Owner>();
  auto stranger = rt::New<Part>(3);
  auto neighbour = rt::New<Owner>();
  owner->part = stranger;
  EXPECT_EQ(stranger->refCount(), 2);
  EXPECT_FALSE(owner->part.isOwn());
  EXPECT_EQ(owner->part->value, 3);
  // A sibling helper of the same owner: no count of the owner on itself.
  owner->part = owner->other;
  EXPECT_EQ(stranger->refCount(), 1);
  EXPECT_EQ(owner->refCount(), 1);
  // Another owner's helper keeps that owner alive, as any object.
  owner->part = neighbour->other;
  EXPECT_EQ(neighbour->refCount(), 2);
  neighbour = nullptr;
  EXPECT_EQ(ownersFreed, 0);
  EXPECT_EQ(owner->part->value, 2);
  owner->part = nullptr;
  EXPECT_EQ(ownersFreed, 1);
  EXPECT_FALSE(owner->part);
  // Named again, the helper in place is made anew.
  EXPECT_EQ(owner->part.useOwn(9).value, 9);
  EXPECT_TRUE(owner->part.isOwn());
  owner = nullptr;
  EXPECT_EQ(ownersFreed, 2);
}

TEST_F(Interior, ByNameTheSlotIsTheReferenceItStandsFor) {
  auto owner = rt::New<Owner>();
  const rt::Value o(owner);
  const rt::Value part = rt::field(o, "part");
  ASSERT_EQ(part.as<Part>(), owner->part.get());
  EXPECT_EQ(rt::getProperty(part, "value"), rt::Value(1));
  rt::setField(o, "part", rt::Value(rt::New<Part>(4)));
  EXPECT_EQ(owner->part->value, 4);
  rt::setField(o, "part", rt::Value(rt::New<Middle>()));  // another class stores null
  EXPECT_FALSE(owner->part);
  rt::setField(o, "part", part);  // the helper back: counted on nobody
  EXPECT_TRUE(owner->part.isOwn());
  EXPECT_EQ(owner->refCount(), 3);  // `owner`, `o` and `part`
  rt::setField(o, "part", rt::Value());
  EXPECT_TRUE(rt::field(o, "part").isNull());
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "runtime/Runtime.h"

using rt::Value;

TEST(Containers, MapsKeepInsertionOrderThroughOverwriteAndRemove) {
  auto m = rt::New<rt::StringMap>();
  m->set("b", Value(1));
  m->set("a", Value(2));
  m->set("c", Value(3));
  m->set("b", Value(4));  // overwrite keeps the place
  EXPECT_TRUE(m->remove("a"));
  EXPECT_FALSE(m->remove("zz"));
  m->set("d", Value(5));
  ASSERT_EQ(m->size(), 3u);
  EXPECT_EQ(m->entries()[0].first, "b");
  EXPECT_EQ(m->entries()[1].first, "c");
  EXPECT_EQ(m->entries()[2].first, "d");
  EXPECT_EQ(m->get("b"), Value(4));
  EXPECT_EQ(m->get("c"), Value(3));  // the index follows the removal
  EXPECT_TRUE(m->get("a").isNull());
  EXPECT_EQ(Value(m).toString(), "{b => 4, c => 3, d => 5}");

  auto im = rt::New<rt::IntMap>();
  im->set(-1, Value("x"));
  im->set(7, Value());
  EXPECT_TRUE(im->exists(7));
  EXPECT_EQ(Value(im).toString(), "{-1 => x, 7 => null}");

  // Object keys by identity: two equal-looking arrays are two keys.
  auto om = rt::New<rt::ObjectMap>();
  auto k1 = rt::newArray();
  auto k2 = rt::newArray();
  om->set(rt::Ref<rt::Object>(k1.get()), Value(1));
  om->set(rt::Ref<rt::Object>(k2.get()), Value(2));
  EXPECT_EQ(om->size(), 2u);
  EXPECT_EQ(om->get(rt::Ref<rt::Object>(k2.get())), Value(2));
}

TEST(Containers, ListDateAndBytes) {
  auto l = rt::New<rt::List>();
  l->add(Value(2));
  l->push(Value(1));
  l->add(Value("x"));
  EXPECT_EQ(l->length(), 3);
  EXPECT_EQ(l->toString(), "{1, 2, x}");
  EXPECT_TRUE(l->remove(Value(2)));
  EXPECT_EQ(l->pop(), Value(1));
  EXPECT_EQ(l->toString(), "{x}");

  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  auto d = rt::Date::fromLocal(2024, 1, 2, 3, 4, 5);
  EXPECT_EQ(d->getTime(), 1704164645000.0);
  EXPECT_EQ(d->toString(), "2024-01-02 03:04:05");
  EXPECT_EQ(rt::Date::fromTime(std::nan(""))->toString(), "Invalid Date");
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();

  auto b = rt::Bytes::ofString("ab\xFF");
  EXPECT_EQ(b->length(), 3);
  EXPECT_EQ(b->get(2), 255);
  EXPECT_EQ(b->get(3), 0);
  b->set(0, 0x41);
  EXPECT_EQ(b->toString(), "Ab\xEF\xBF\xBD");
}

TEST(Containers, TextFormOfSharedOrSelfHoldingContainersIsBounded) {
  auto self = rt::newArray();
  self->push(Value(self));
  self->push(Value(1));
  EXPECT_NE(Value(self).toString().find("[...]"), std::string::npos);
  self->items.clear();

  // Each level holds the one below ten times: 10^30 parts if printed in full.
  auto level = rt::newArray({Value(std::string(1000, 'x'))});
  for (int i = 0; i < 30; ++i) {
    auto next = rt::newArray();
    for (int k = 0; k < 10; ++k) next->push(Value(level));
    level = next;
  }
  auto map = rt::New<rt::StringMap>();
  map->set("k", Value(level));
  auto start = std::chrono::steady_clock::now();
  std::string text = Value(map).toString();
  EXPECT_LT(text.size(), size_t(4) << 20);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(text.find("..."), std::string::npos);
}

TEST(Containers, ArrayEditsCountNegativePositionsFromTheEnd) {
  auto ints = [](const rt::Array& a) {
    std::string s;
    for (const Value& v : a.values()) s += v.toString();
    return s;
  };
  auto a = rt::newArray({Value(1), Value(2), Value(3), Value(4)});
  a->insert(-1, Value(9));  // before the last
  EXPECT_EQ(ints(*a), "12394");
  a->insert(99, Value(7));
  a->insert(-99, Value(0));
  EXPECT_EQ(ints(*a), "0123947");
  EXPECT_EQ(ints(*a->splice(-3, 2)), "94");
  EXPECT_EQ(ints(*a), "01237");
  EXPECT_EQ(ints(*a->splice(3, 99)), "37");
  EXPECT_EQ(a->splice(1, 0)->length(), 0);
  EXPECT_EQ(a->pop(), Value(2));
  EXPECT_TRUE(a->remove(Value(1.0)));  // 1.0 equals 1
  EXPECT_FALSE(a->remove(Value(5)));
  EXPECT_EQ(ints(*a), "0");
  EXPECT_TRUE(rt::newArray()->pop().isNull());
}

// A class holding typed lists, seen by name through live views.
namespace {
class ListHolder : public rt::Object {
  GX_CLASS(ListHolder, rt::Object)
 public:
  std::vector<int32_t> numbers;
  std::optional<std::vector<rt::Ref<ListHolder>>> children;
};
GX_DEFINE_CLASS(ListHolder, "test.ListHolder") {
  c.field("numbers", &ListHolder::numbers).field("children", &ListHolder::children);
}
}  // namespace

TEST(Containers, TypedListFieldsReadByNameAreLive) {
  auto h = rt::New<ListHolder>();
  Value numbers = rt::field(Value(h), "numbers");
  EXPECT_EQ(numbers, rt::getProperty(Value(h), "numbers"));
  auto* view = numbers.as<rt::Array>();
  ASSERT_NE(view, nullptr);
  view->push(Value(2.9));  // converted as a by-name write: truncated
  view->set(2, Value(5));  // past the end: grows the list
  EXPECT_EQ(h->numbers, (std::vector<int32_t>{2, 0, 5}));
  EXPECT_EQ(numbers.toString(), "[2,0,5]");
  EXPECT_EQ(rt::fromValue<std::vector<int32_t>>(numbers), h->numbers);

  // An absent optional list reads null; once present its view follows it,
  // and after it goes again the held view is empty and ignores writes.
  EXPECT_TRUE(rt::field(Value(h), "children").isNull());
  h->children.emplace();
  Value children = rt::field(Value(h), "children");
  children.as<rt::Array>()->push(Value(h));
  children.as<rt::Array>()->push(Value(rt::New<rt::Record>()));  // another class: null
  ASSERT_EQ(h->children->size(), 2u);
  EXPECT_EQ((*h->children)[0], h);
  EXPECT_EQ((*h->children)[1], nullptr);
  h->children->clear();  // break the cycle the test made
  h->children.reset();
  EXPECT_EQ(children.as<rt::Array>()->length(), 0);
  children.as<rt::Array>()->push(Value(h));
  EXPECT_FALSE(h->children.has_value());

  // A dropped view is made afresh; the holder outlives its views.
  numbers = Value();
  view = nullptr;
  EXPECT_EQ(rt::field(Value(h), "numbers").as<rt::Array>()->length(), 3);
}

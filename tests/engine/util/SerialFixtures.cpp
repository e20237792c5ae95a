/*
 * Gives the save-format tests two sample types, a strict comparison and a way to take looped
 * values apart. The resolver hands the reader the same class and enum info that boot asks for up
 * front. Tests then set a value that was read beside the expected one with deepEqual, which
 * recurses, and finish looped values with breakCycles, which uses a work list. The construction
 * count on Pet is static, so it carries over from one test to the next.
 */
#include "tests/engine/util/SerialFixtures.h"

#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

GX_DEFINE_ENUM(sfx::Shape, "fixture.Shape", "Circle", "Rect")

namespace sfx {

int32_t Pet::constructed = 0;

GX_DEFINE_CLASS(Pet, "fixture.Pet") {
  // The writer test expects the fields as name, age, toy, the order given here.
  c.field("name", &Pet::name).field("age", &Pet::age).field("toy", &Pet::toy);
}

void boot() {
  (void)Pet::staticClass();
  (void)rt::EnumTraits<Shape>::info();
}

const rt::EnumInfo& shapeInfo() { return rt::EnumTraits<Shape>::info(); }

// The match is exact. An unknown name gives a null value, which the reader reports as "Class not
// found Foo".
rt::Value FixtureResolver::resolveClass(std::string_view name) {
  return name == "fixture.Pet" ? Pet::staticClass().value() : rt::Value();
}

const rt::EnumInfo* FixtureResolver::resolveEnum(std::string_view name) {
  return name == "fixture.Shape" ? &shapeInfo() : nullptr;
}

namespace {

// Entries are compared by position, so the same pairs in another order are unequal: {1: a, 2: b}
// against {2: b, 1: a} fails at the first key. A round trip must keep the order too.
template <class Map>
bool mapsEqual(const Map& a, const Map& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a.entries()[i].first == b.entries()[i].first)) return false;
    if (!deepEqual(a.entries()[i].second, b.entries()[i].second)) return false;
  }
  return true;
}

bool sameNumber(double x, double y) {
  // NaN is unequal to itself under ==, so two NaNs have to be matched before the plain comparison.
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
  return x == y;
}

}  // namespace

// No visited objects are recorded, so neither value may contain itself.
bool deepEqual(const rt::Value& a, const rt::Value& b) {
  // A number held as an integer differs from the same number held as a float, so a read that
  // changes the representation is noticed.
  if (a.isNumber() && b.isNumber()) return a.isInt() == b.isInt() && sameNumber(a.asNumber(), b.asNumber());
  if (a.kind() != b.kind()) return false;
  if (!a.isObject()) return a == b;
  rt::Object* x = a.asObject();
  rt::Object* y = b.asObject();
  if (x->kind() != y->kind()) return false;
  using K = rt::ObjectKind;
  switch (x->kind()) {
    case K::Record: {
      auto& p = static_cast<rt::Record&>(*x).entries();
      auto& q = static_cast<rt::Record&>(*y).entries();
      if (p.size() != q.size()) return false;
      for (size_t i = 0; i < p.size(); ++i)
        if (p[i].first != q[i].first || !deepEqual(p[i].second, q[i].second)) return false;
      return true;
    }
    case K::Array: {
      auto& p = static_cast<rt::Array&>(*x).items;
      auto& q = static_cast<rt::Array&>(*y).items;
      if (p.size() != q.size()) return false;
      for (size_t i = 0; i < p.size(); ++i)
        if (!deepEqual(p[i], q[i])) return false;
      return true;
    }
    case K::List: {
      auto& p = static_cast<rt::List&>(*x).items;
      auto& q = static_cast<rt::List&>(*y).items;
      if (p.size() != q.size()) return false;
      // The end of q needs no test because the sizes are already known to match.
      for (auto i = p.begin(), j = q.begin(); i != p.end(); ++i, ++j)
        if (!deepEqual(*i, *j)) return false;
      return true;
    }
    case K::StringMap: return mapsEqual(static_cast<rt::StringMap&>(*x), static_cast<rt::StringMap&>(*y));
    case K::IntMap: return mapsEqual(static_cast<rt::IntMap&>(*x), static_cast<rt::IntMap&>(*y));
    case K::ObjectMap: {
      // Keys are compared as values, since a read-back key is a new object.
      auto& p = static_cast<rt::ObjectMap&>(*x).entries();
      auto& q = static_cast<rt::ObjectMap&>(*y).entries();
      if (p.size() != q.size()) return false;
      for (size_t i = 0; i < p.size(); ++i)
        if (!deepEqual(rt::Value(p[i].first), rt::Value(q[i].first)) || !deepEqual(p[i].second, q[i].second))
          return false;
      return true;
    }
    case K::Date:
      return sameNumber(static_cast<rt::Date&>(*x).getTime(), static_cast<rt::Date&>(*y).getTime());
    case K::Bytes: return static_cast<rt::Bytes&>(*x).data == static_cast<rt::Bytes&>(*y).data;
    case K::EnumValue: {
      auto& p = static_cast<rt::EnumValue&>(*x);
      auto& q = static_cast<rt::EnumValue&>(*y);
      if (p.owner() != q.owner() || p.index() != q.index() || p.params().size() != q.params().size()) return false;
      for (size_t i = 0; i < p.params().size(); ++i)
        if (!deepEqual(p.params()[i], q.params()[i])) return false;
      return true;
    }
    case K::Instance: {
      // The class must be the same one first, so that the field names taken from a also fit b.
      if (&x->classInfo() != &y->classInfo()) return false;
      for (const auto& name : rt::fields(a))
        if (!deepEqual(rt::field(a, name), rt::field(b, name))) return false;
      return true;
    }
    default: return x == y;
  }
}

void breakCycles(const rt::Value& root) {
  std::vector<rt::Value> todo{root};
  std::unordered_set<rt::Object*> seen;
  while (!todo.empty()) {
    // v keeps the object alive during this pass: its container may already be cleared, leaving
    // this as the last reference.
    rt::Value v = std::move(todo.back());
    todo.pop_back();
    rt::Object* o = v.asObject();
    // The seen set ends the walk on a loop. For an array [1, itself], the array is emptied, its
    // second visit is skipped here, and the 1 is skipped as no object.
    if (!o || !seen.insert(o).second) continue;
    using K = rt::ObjectKind;
    switch (o->kind()) {
      case K::Array: {
        auto& items = static_cast<rt::Array*>(o)->items;
        // Children are queued before the clear, which could otherwise free them or leave their own
        // loops unvisited.
        for (auto& i : items) todo.push_back(i);
        items.clear();
        break;
      }
      case K::Record: {
        auto* r = static_cast<rt::Record*>(o);
        for (const auto& e : r->entries()) todo.push_back(e.second);
        for (const auto& k : r->keys()) r->remove(k);
        break;
      }
      case K::List: {
        auto& items = static_cast<rt::List*>(o)->items;
        for (auto& i : items) todo.push_back(i);
        items.clear();
        break;
      }
      case K::StringMap: {
        auto* m = static_cast<rt::StringMap*>(o);
        for (const auto& e : m->entries()) todo.push_back(e.second);
        m->clear();
        break;
      }
      case K::IntMap: {
        auto* m = static_cast<rt::IntMap*>(o);
        for (const auto& e : m->entries()) todo.push_back(e.second);
        m->clear();
        break;
      }
      case K::ObjectMap: {
        auto* m = static_cast<rt::ObjectMap*>(o);
        // A key can lead back to the map just as a value can, so both are queued.
        for (const auto& e : m->entries()) todo.push_back(rt::Value(e.first)), todo.push_back(e.second);
        m->clear();
        break;
      }
      case K::Instance:
        if (auto* pet = dynamic_cast<Pet*>(o)) {
          todo.push_back(pet->toy);
          pet->toy = rt::Value();
        }
        break;
      default: break;
    }
  }
}

}  // namespace sfx

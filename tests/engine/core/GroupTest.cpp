#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreFixture.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/core/GxTypedGroupIterator.h"
#include "engine/render/GxCamera.h"
#include "runtime/Reflect.h"

using gx::GxBasic;
using gx::GxGroup;
using gxtest::Member;
using gxtest::member;
using rt::Ref;
using rt::Value;

namespace {

class Group : public gxtest::CoreTest {
 protected:
  // Counts the group's signals; the names of the members they carry.
  void listen(GxGroup& g) {
    g.get_memberAdded()->add(rt::fn([this](rt::Args a) {
      signals.push_back("+" + rt::arg(a, 0).as<Member>()->name);
      return Value();
    }));
    g.get_memberRemoved()->add(rt::fn([this](rt::Args a) {
      signals.push_back("-" + rt::arg(a, 0).as<Member>()->name);
      return Value();
    }));
  }
  // The slots as names, "_" for an empty one.
  static std::string slots(const GxGroup& g) {
    std::string s;
    if (!g.members) return "<none>";
    for (const auto& m : *g.members) s += (s.empty() ? "" : ",") + (m ? static_cast<Member*>(m.get())->name : "_");
    return s;
  }
  std::vector<std::string> signals;
  std::vector<std::string> log;
};

Value callByName(const Value& object, const char* name, std::initializer_list<Value> args) {
  return rt::callMethod(object, name, rt::Args(args.begin(), args.size()));
}

int32_t byY(int32_t order, const Member* a, const Member* b) { return gx::GxSort::byY(order, a, b); }

rt::Ref<rt::Function> factory(int* made) {
  return rt::fn([made](rt::Args) {
    ++*made;
    return Value(member("new" + std::to_string(*made)));
  });
}

}  // namespace

TEST_F(Group, AddRemoveAndTheCap) {
  auto g = rt::New<GxGroup>();
  listen(*g);
  auto a = member("a"), b = member("b"), c = member("c");

  // A double add gives one slot and one signal.
  EXPECT_EQ(g->add(a), a);
  EXPECT_EQ(g->add(a), a);
  g->add(b);
  EXPECT_EQ(slots(*g), "a,b");
  EXPECT_EQ(signals, (std::vector<std::string>{"+a", "+b"}));

  // A hole left by a remove without splice is refilled by the next add.
  EXPECT_EQ(g->remove(a), a);
  EXPECT_EQ(slots(*g), "_,b");
  EXPECT_EQ(g->length, 2);
  g->add(c);
  EXPECT_EQ(slots(*g), "c,b");
  EXPECT_EQ(g->length, 2);
  EXPECT_EQ(g->remove(a), nullptr);  // not a member any more
  EXPECT_EQ(g->add(nullptr), nullptr);

  // maxSize 2 refuses a third add (returned, no signal) until one is removed.
  signals.clear();
  g->set_maxSize(2);
  EXPECT_EQ(g->add(a), a);
  EXPECT_EQ(slots(*g), "c,b");
  EXPECT_TRUE(signals.empty());
  g->remove(c);
  g->add(a);
  EXPECT_EQ(slots(*g), "a,b");
  EXPECT_EQ(signals, (std::vector<std::string>{"-c", "+a"}));

  // replace keeps the length and tells both sides.
  signals.clear();
  EXPECT_EQ(g->replace(b, c), c);
  EXPECT_EQ(g->replace(b, c), nullptr);
  EXPECT_EQ(slots(*g), "a,c");
  EXPECT_EQ(signals, (std::vector<std::string>{"-b", "+c"}));
  g->destroy();
}

// add looks for the object and for the first empty slot in one walk: a
// member behind a hole is still found, an object only the call holds takes
// the hole, and an empty slot past the length is never used.
TEST_F(Group, AddFindsMembersBehindHoles) {
  auto g = rt::New<GxGroup>();
  listen(*g);
  auto a = member("a"), b = member("b"), c = member("c");
  g->add(a), g->add(b), g->add(c);
  g->remove(a);
  signals.clear();
  EXPECT_EQ(g->add(c), c);
  EXPECT_EQ(slots(*g), "_,b,c");
  EXPECT_TRUE(signals.empty());
  g->add(member("d"));
  EXPECT_EQ(slots(*g), "d,b,c");
  g->members->push_back(nullptr);  // beyond the counted slots
  g->add(member("e"));
  EXPECT_EQ(slots(*g), "d,b,c,_,e");
  EXPECT_EQ(g->length, 4);
  EXPECT_EQ(signals, (std::vector<std::string>{"+d", "+e"}));
  g->destroy();
}

TEST_F(Group, InsertPositions) {
  struct Row {
    int32_t position;
    std::string before, after;
  } rows[] = {
      {10, "a,b,c", "a,b,c,o"},  // past the end: appended
      {-1, "a,b,c", "a,b,o,c"},  // counts from the end
      {-10, "a,b,c", "o,a,b,c"}, // floored at 0
      {1, "a,_,c", "a,o,c"},     // an empty slot below length takes it
      {0, "a,b,c", "o,a,b,c"},
  };
  for (const Row& r : rows) {
    auto g = rt::New<GxGroup>();
    std::vector<Ref<Member>> keep;
    for (char ch : std::string(r.before)) {
      if (ch == ',') continue;
      keep.push_back(member(std::string(1, ch)));
      g->add(keep.back());
    }
    for (auto& m : keep)
      if (m->name == "_") g->remove(m);
    auto o = member("o");
    EXPECT_EQ(g->insert(r.position, o), o);
    EXPECT_EQ(slots(*g), r.after) << r.position;
    EXPECT_EQ(g->length, int32_t(g->members->size()));
    g->destroy();
  }
  // A full capped group inserts nothing.
  auto g = rt::New<GxGroup>(1);
  auto a = member("a"), o = member("o");
  g->add(a);
  EXPECT_EQ(g->insert(0, o), o);
  EXPECT_EQ(slots(*g), "a");
}

TEST_F(Group, Recycling) {
  int made = 0;
  // A full capped group hands out slots 0, 1, 0, ... and revives each.
  auto capped = rt::New<GxGroup>(2);
  auto a = member("a"), b = member("b");
  capped->add(a);
  capped->add(b);
  a->kill();
  b->kill();
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    auto m = capped->recycle(Value(), factory(&made));
    order.push_back(static_cast<Member*>(m.get())->name + (m->exists && m->alive ? "+" : "-"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a+", "b+", "a+", "b+"}));
  EXPECT_EQ(made, 0);

  // A capped group that is not full creates, even with a dead member.
  auto open = rt::New<GxGroup>(3);
  auto dead = member("dead");
  open->add(dead);
  dead->kill();
  auto created = open->recycle(Value(), factory(&made));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(slots(*open), "dead,new1");
  EXPECT_EQ(created->ID, open->memberAt(1)->ID);

  // An uncapped one reuses the dead member first, by class when asked.
  auto loose = rt::New<GxGroup>();
  auto plain = member("plain");
  auto other = rt::New<gxtest::OtherMember>();
  other->name = "other";
  loose->add(plain);
  loose->add(other);
  plain->kill();
  other->kill();
  const Value otherClass = rt::classValueOf<gxtest::OtherMember>();
  const Value memberClass = rt::classValueOf<Member>();
  EXPECT_EQ(loose->recycle(otherClass), Ref<GxBasic>(other));
  EXPECT_TRUE(other->exists);
  other->kill();
  // force: the exact class only; Member matches plain, not its subclass.
  plain->revive();
  EXPECT_EQ(loose->getFirstAvailable(memberClass, false), Ref<GxBasic>(other));
  EXPECT_EQ(loose->getFirstAvailable(memberClass, true), nullptr);
  EXPECT_EQ(loose->getFirstAvailable(Value(), true), nullptr);
  // By class, a new member is created when none is free.
  other->revive();
  auto byClass = loose->recycle(memberClass);
  ASSERT_NE(byClass, nullptr);
  EXPECT_EQ(loose->length, 3);
  // Neither class nor factory, nothing to reuse: null.
  EXPECT_EQ(loose->recycle(), nullptr);
  capped->destroy();
  open->destroy();
  loose->destroy();
}

TEST_F(Group, ShrinkingTheCapRemovesThenDestroys) {
  auto g = rt::New<GxGroup>(5);
  std::vector<Ref<Member>> keep;
  for (int i = 0; i < 5; ++i) {
    keep.push_back(member("m" + std::to_string(i), &log));
    g->add(keep.back());
  }
  g->get_memberRemoved()->add(rt::fn([this](rt::Args a) {
    log.push_back("-" + rt::arg(a, 0).as<Member>()->name);
    return Value();
  }));
  EXPECT_EQ(g->set_maxSize(-2), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"-m2", "x:m2", "-m3", "x:m3", "-m4", "x:m4"}));
  EXPECT_EQ(g->length, 2);
  EXPECT_EQ(slots(*g), "m0,m1");
}

TEST_F(Group, SearchAndCount) {
  auto g = rt::New<GxGroup>();
  EXPECT_EQ(g->countLiving(), -1);
  EXPECT_EQ(g->countDead(), -1);
  EXPECT_EQ(g->getFirstNull(), -1);
  auto a = member("a"), b = member("b"), c = member("c");
  g->add(a);
  g->add(b);
  g->add(c);
  g->remove(b);
  a->kill();
  c->kill();
  EXPECT_EQ(g->countLiving(), 0);
  EXPECT_EQ(g->countDead(), 2);
  EXPECT_EQ(g->getFirstNull(), 1);
  EXPECT_EQ(g->getFirstAlive(), nullptr);
  EXPECT_EQ(g->getFirstDead(), Ref<GxBasic>(a));
  c->revive();
  EXPECT_EQ(g->countLiving(), 1);
  EXPECT_EQ(g->getFirstExisting(), Ref<GxBasic>(c));
  // getRandom picks from the slots through the global generator.
  for (int i = 0; i < 20; ++i) {
    Ref<GxBasic> r = g->getRandom(2);
    EXPECT_EQ(r, Ref<GxBasic>(c));
  }
  // Only holes: -1 again.
  g->remove(a);
  g->remove(c);
  EXPECT_EQ(g->countLiving(), -1);
}

TEST_F(Group, IteratorStopsAtItsLengthAndFilters) {
  auto g = rt::New<GxGroup>();
  auto a = member("a"), b = member("b"), c = member("c");
  g->add(a);
  g->add(b);
  auto it = g->iterator();
  auto filtered = g->iterator(rt::fn([](rt::Args x) { return Value(rt::arg(x, 0).as<Member>()->name != "a"); }));
  g->add(c);  // appended after the iterators were made
  std::string seen, seenFiltered;
  while (it->hasNext()) seen += static_cast<Member*>(it->next().get())->name;
  while (filtered->hasNext()) seenFiltered += static_cast<Member*>(filtered->next().get())->name;
  EXPECT_EQ(seen, "ab");
  EXPECT_EQ(seenFiltered, "b");
  EXPECT_EQ(it->next(), nullptr);
  EXPECT_EQ(rt::Value(it).toString(), "GxTypedGroupIterator");
  g->destroy();
}

// A member acts while it is updated (or drawn); the row says what is visited
// after it.
TEST_F(Group, WalksTolerateChange) {
  enum Action { AddsMember, RemovesItself, SplicesItself, DestroysItself, ClearsGroup, DestroysGroup };
  struct Row {
    const char* what;
    Action action;
    const char* visited;  // members updated (or drawn) in the pass
    const char* slotsAfter;
  } rows[] = {
      {"adds a member", AddsMember, "a,b,c,n", "a,b,c,n"},
      {"removes itself", RemovesItself, "a,b,c", "a,_,c"},
      {"splices itself", SplicesItself, "a,b", "a,c"},  // c moves into b's slot: passed over
      {"destroys itself", DestroysItself, "a,b,c", "a,b,c"},
      {"clears the group", ClearsGroup, "a,b", ""},
      {"destroys the group", DestroysGroup, "a,b", "<none>"},
  };
  for (bool drawing : {false, true}) {
    for (const Row& r : rows) {
      std::vector<std::string> seen;
      auto g = rt::New<GxGroup>();
      auto a = member("a", &seen), b = member("b", &seen), c = member("c", &seen), n = member("n", &seen);
      g->add(a);
      g->add(b);
      g->add(c);
      GxGroup* raw = g.get();
      Member* nRaw = n.get();
      std::function<void(Member&)> act = [&, raw, nRaw, action = r.action](Member& self) {
        switch (action) {
          case AddsMember: raw->add(Ref<GxBasic>(nRaw)); break;
          case RemovesItself: raw->remove(Ref<GxBasic>(&self)); break;
          case SplicesItself: raw->remove(Ref<GxBasic>(&self), true); break;
          case DestroysItself: self.destroy(); break;
          case ClearsGroup: raw->clear(); break;
          case DestroysGroup: raw->destroy(); break;
        }
      };
      (drawing ? b->onDraw : b->onUpdate) = act;
      if (drawing) g->draw();
      else g->update(0.1);
      std::string visited;
      const std::string prefix = drawing ? "d:" : "u:";
      for (const auto& s : seen)
        if (s.rfind(prefix, 0) == 0) visited += (visited.empty() ? "" : ",") + s.substr(2);
      EXPECT_EQ(visited, r.visited) << r.what << (drawing ? " (draw)" : " (update)");
      EXPECT_EQ(slots(*g), r.slotsAfter) << r.what;
      // A second pass after any of these runs without fault.
      b->onDraw = b->onUpdate = nullptr;
      g->update(0.1);
      g->draw();
      g->destroy();
    }
  }
}

TEST_F(Group, AfterDestroyNothingCrashes) {
  auto g = rt::New<GxGroup>(2);
  auto a = member("a", &log), b = member("b");
  g->add(a);
  g->destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"x:a"}));
  EXPECT_FALSE(g->exists);
  EXPECT_FALSE(g->members.has_value());
  EXPECT_EQ(g->length, 1);  // kept
  EXPECT_EQ(g->remove(a), nullptr);
  EXPECT_EQ(g->add(b), b);
  EXPECT_EQ(g->insert(0, b), b);
  EXPECT_EQ(g->replace(a, b), nullptr);
  EXPECT_EQ(g->countLiving(), -1);
  EXPECT_EQ(g->countDead(), -1);
  EXPECT_EQ(g->getFirstNull(), -1);
  EXPECT_EQ(g->recycle(), nullptr);
  EXPECT_EQ(g->getRandom(), nullptr);
  g->update(1);
  g->draw();
  g->kill();
  g->revive();
  g->clear();
  g->sort(rt::fn([](rt::Args) { return Value(0); }));
  g->forEach(nullptr);
  g->set_maxSize(1);
  EXPECT_FALSE(g->iterator()->hasNext());
  EXPECT_TRUE(rt::field(Value(g), "members").isNull());
  g->destroy();
}

// The typed face answers exactly as its group, typed: a member put in as
// another class reads as null, and once destroyed the counts are the
// group's -1 (a sprite group's face answers 0 then: SpriteGroupTest).
TEST_F(Group, TheTypedFaceAnswersAsItsGroupAndReadsOtherClassesAsNull) {
  auto g = rt::New<gx::GxTypedGroup<Member>>();
  auto plain = rt::New<GxBasic>();
  auto a = member("a");
  static_cast<GxGroup&>(*g).add(plain);
  g->add(a);
  plain->kill();
  EXPECT_EQ(g->getFirstDead(), nullptr);  // the plain basic object
  EXPECT_EQ(g->getFirstAvailable(), nullptr);
  EXPECT_EQ(g->getFirstAlive(), a);
  EXPECT_EQ(g->getFirstExisting(), a);
  EXPECT_EQ(g->countDead(), 1);
  auto b = member("b");
  EXPECT_EQ(g->replace(a, b), b);
  int visited = 0;
  g->forEachAlive(rt::fn([&](rt::Args) {
    ++visited;
    return Value();
  }));
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(g->memberAt(0), nullptr);
  EXPECT_EQ(g->memberAt(1), b.get());
  EXPECT_EQ(g->getFirstNull(), -1);
  g->clear();
  EXPECT_EQ(g->length, 0);
  g->destroy();
  EXPECT_EQ(g->countLiving(), -1);
  EXPECT_EQ(g->countDead(), -1);
  EXPECT_EQ(g->recycle(), nullptr);
  EXPECT_FALSE(g->iterator()->hasNext());
}

TEST_F(Group, WalksByNameAndRecursion) {
  auto outer = rt::New<GxGroup>();
  auto inner = rt::New<GxGroup>();
  auto a = member("a"), b = member("b"), c = member("c");
  inner->add(b);
  outer->add(a);
  outer->add(inner);
  outer->add(c);
  c->kill();
  std::vector<std::string> seen;
  auto note = rt::fn([&seen](rt::Args x) {
    auto* m = rt::arg(x, 0).as<Member>();
    seen.push_back(m ? m->name : "group");
    return Value();
  });
  outer->forEach(note, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "group", "c"}));
  seen.clear();
  outer->forEachAlive(note, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "group"}));
  seen.clear();
  outer->forEachDead(note);
  EXPECT_EQ(seen, (std::vector<std::string>{"c"}));
  seen.clear();
  outer->forEachOfType(rt::classValueOf<Member>(), note, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));

  // A member added during forEach is visited in that walk.
  seen.clear();
  auto d = member("d");
  GxGroup* raw = outer.get();
  outer->forEach(rt::fn([&, raw](rt::Args x) {
    auto* m = rt::arg(x, 0).as<Member>();
    seen.push_back(m ? m->name : "group");
    if (m && m->name == "a") raw->add(d);
    return Value();
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "group", "c", "d"}));

  // The same walk by name; an absent function raises at the first member.
  EXPECT_THROW(callByName(Value(outer), "forEach", {}), rt::Error);
  EXPECT_EQ(GxGroup::resolveGroup(inner), inner);
  EXPECT_EQ(GxGroup::resolveGroup(a), nullptr);
  EXPECT_EQ(GxGroup::resolveGroup(nullptr), nullptr);
  // overlaps stops at the first member that answers true.
  int calls = 0;
  EXPECT_TRUE(GxGroup::overlaps(rt::fn([&calls](rt::Args x) {
                                  ++calls;
                                  return Value(rt::arg(x, 0).as<GxGroup>() != nullptr);
                                }),
                                outer, 0, 0, false, Value()));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(GxGroup::overlaps(nullptr, nullptr, 0, 0, false, Value()));
  outer->destroy();
}

TEST_F(Group, SortIsStableAndPutsHolesLast) {
  auto g = rt::New<gx::GxTypedGroup<Member>>();
  std::vector<Ref<Member>> keep;
  const double ys[] = {3, 1, 2, 1, 3};
  for (int i = 0; i < 5; ++i) {
    keep.push_back(member(std::string(1, char('a' + i)), nullptr, ys[i]));
    g->add(keep.back());
  }
  // A comparison that answers 0 for every pair keeps the order.
  g->sort(rt::fn([](rt::Args) { return Value(0); }));
  EXPECT_EQ(slots(*g), "a,b,c,d,e");
  // byY: ascending and stable, holes after every member.
  g->remove(keep[2]);
  g->sortWith(byY);
  EXPECT_EQ(slots(*g), "b,d,a,e,_");
  g->sortWith(byY, gx::GxSort::DESCENDING);
  EXPECT_EQ(slots(*g), "a,e,b,d,_");
  // By name with the engine's byY.
  Value byYByName = rt::getStatic(rt::resolveClass("gx.util.GxSort"), "byY");
  ASSERT_FALSE(byYByName.isNull());
  callByName(Value(g), "sort", {byYByName, Value(gx::GxSort::ASCENDING)});
  EXPECT_EQ(slots(*g), "b,d,a,e,_");
  // A comparison that raises leaves the members as they were.
  EXPECT_THROW(g->sort(rt::fn([](rt::Args) -> Value { throw rt::Error(Value("boom")); })), rt::Error);
  EXPECT_EQ(g->length, 5);
  EXPECT_EQ(g->countLiving(), 4);
  g->destroy();
}

TEST_F(Group, DrawSwapsTheDefaultCamerasAndPutsThemBack) {
  auto g = rt::New<GxGroup>();
  auto own = rt::newArray({Value(rt::New<gx::GxCamera>())});
  g->set_cameras(own);
  Ref<rt::Array> defaults = gx::GxCamera::_defaultCameras;
  auto a = member("a"), b = member("b");
  g->add(a);
  g->add(b);
  std::vector<rt::Array*> during;
  a->onDraw = [&](Member&) { during.push_back(gx::GxCamera::_defaultCameras.get()); };
  g->draw();
  EXPECT_EQ(during, (std::vector<rt::Array*>{own.get()}));
  EXPECT_EQ(gx::GxCamera::_defaultCameras.get(), defaults.get());
  // Also when a member's draw raises.
  b->onDraw = [](Member&) { throw std::runtime_error("draw failed"); };
  EXPECT_THROW(g->draw(), std::runtime_error);
  EXPECT_EQ(gx::GxCamera::_defaultCameras.get(), defaults.get());
  // Flags decide who is updated and drawn.
  b->onDraw = nullptr;
  std::vector<std::string> seen;
  a->log = b->log = &seen;
  a->active = false;
  b->visible = false;
  g->update(0.1);
  g->draw();
  EXPECT_EQ(seen, (std::vector<std::string>{"u:b", "d:a"}));
  g->destroy();
}

TEST_F(Group, ByName) {
  auto g = rt::New<GxGroup>(-3);
  EXPECT_EQ(g->maxSize, 3);
  EXPECT_EQ(g->gxType, GxBasic::KIND_GROUP);
  std::vector<std::string> names = rt::fields(Value(g));
  std::vector<std::string> head(names.begin(), names.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"members", "maxSize", "length", "memberAdded", "memberRemoved",
                                            "_memberAdded", "_memberRemoved", "_marker"}));
  EXPECT_EQ(names[8], "ID");
  // The signals exist once read.
  EXPECT_TRUE(rt::field(Value(g), "_memberAdded").isNull());
  Value s = rt::getProperty(Value(g), "memberAdded");
  EXPECT_FALSE(s.isNull());
  EXPECT_EQ(rt::field(Value(g), "_memberAdded"), s);
  // add and members by name.
  auto a = member("a");
  EXPECT_EQ(callByName(Value(g), "add", {Value(a)}), Value(a));
  Value list = rt::field(Value(g), "members");
  ASSERT_NE(list.as<rt::Array>(), nullptr);
  EXPECT_EQ(list.as<rt::Array>()->get(0), Value(a));
  rt::setProperty(Value(g), "maxSize", Value(0));
  EXPECT_EQ(g->maxSize, 0);
  Value made = rt::createInstance(rt::resolveClass("gx.group.GxTypedGroup"), std::vector<Value>{Value(4)});
  ASSERT_NE(made.as<GxGroup>(), nullptr);
  EXPECT_EQ(made.as<GxGroup>()->maxSize, 4);
  g->destroy();
}

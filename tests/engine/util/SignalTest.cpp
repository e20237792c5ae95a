#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/util/Boot.h"
#include "engine/util/GxTypedSignal.h"
#include "runtime/Reflect.h"

using gx::GxListener;
using gx::GxSignal0;
using gx::GxSignal2;
using rt::Ref;
using rt::Value;

namespace {

constexpr const char* kConflict =
    "You cannot addOnce() then add() the same listener without removing the relationship first.";

// Listeners by name whose bodies log their call and then run an action that
// the test sets, so they can act on the signal during a dispatch. Actions
// reach the signal through a raw pointer: a listener holding the signal
// would make a cycle.
class Reentry : public ::testing::Test {
 protected:
  void SetUp() override {
    gx::bootBase();
    sig = rt::New<GxSignal0>();
  }
  void TearDown() override {
    if (sig) sig->destroy();  // handlers' closures capture this fixture only
  }

  const GxListener& l(const std::string& name) {
    auto it = listeners.find(name);
    if (it != listeners.end()) return it->second;
    GxListener f = rt::fn([this, name](rt::Args) {
      log.push_back(name);
      if (auto a = actions.find(name); a != actions.end()) a->second();
      return Value();
    });
    return listeners.emplace(name, f).first->second;
  }
  void on(const std::string& name, std::function<void()> action) { actions[name] = std::move(action); }
  static std::string errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::Error& e) {
      return e.what();
    }
    return "";
  }
  std::vector<std::string> run() {
    log.clear();
    sig->dispatch0();
    return log;
  }

  Ref<GxSignal0> sig;
  std::map<std::string, GxListener> listeners;
  std::map<std::string, std::function<void()>> actions;
  std::vector<std::string> log;
  using Log = std::vector<std::string>;
};

class Target : public rt::Object {
  GX_CLASS(Target, rt::Object)
 public:
  int32_t calls = 0;
  void hit() { ++calls; }
};

}  // namespace

GX_DEFINE_CLASS(Target, "fx.Target") {}

TEST_F(Reentry, OrderAndDuplicates) {
  EXPECT_EQ(run(), Log{});  // no listeners: nothing
  sig->add(l("A"));
  sig->add(l("B"));
  sig->add(l("C"));
  sig->add(l("A"));
  EXPECT_EQ(run(), (Log{"A", "B", "C"}));
  EXPECT_EQ(sig->handlers->size(), 3u);
}

TEST_F(Reentry, OnceAndPermanentConflictBothWays) {
  sig->addOnce(l("A"));
  sig->add(l("B"));
  EXPECT_EQ(errorOf([&] { sig->add(l("A")); }), kConflict);
  EXPECT_EQ(errorOf([&] { sig->addOnce(l("B")); }), kConflict);
  EXPECT_TRUE(sig->getHandler(l("A"))->dispatchOnce);
  EXPECT_FALSE(sig->getHandler(l("B"))->dispatchOnce);
  EXPECT_EQ(sig->handlers->size(), 2u);
  EXPECT_EQ(run(), (Log{"A", "B"}));
  EXPECT_EQ(run(), (Log{"B"}));
}

TEST_F(Reentry, ListenerAddedDuringDispatchRunsInIt) {
  sig->add(l("A"));
  sig->add(l("B"));
  on("A", [this] { sig->add(l("N")); });
  EXPECT_EQ(run(), (Log{"A", "B", "N"}));
}

TEST_F(Reentry, RemovedBeforeReachedStillRunsThenGoes) {
  sig->add(l("A"));
  sig->add(l("B"));
  bool hasDuring = false;
  on("A", [&] {
    sig->remove(l("B"));
    hasDuring = sig->has(l("B"));
  });
  EXPECT_EQ(run(), (Log{"A", "B"}));
  EXPECT_TRUE(hasDuring);
  EXPECT_FALSE(sig->has(l("B")));
  EXPECT_FALSE(sig->processingListeners);
  EXPECT_TRUE(sig->pendingRemove->empty());
}

TEST_F(Reentry, RemoveThenAddOfAnotherListenerLeavesItUnregistered) {
  sig->add(l("A"));
  sig->add(l("B"));
  on("A", [this] {
    sig->remove(l("B"));
    sig->add(l("B"));
  });
  EXPECT_EQ(run(), (Log{"A", "B"}));
  EXPECT_FALSE(sig->has(l("B")));
}

TEST_F(Reentry, OnceListenerReaddingItself) {
  sig->addOnce(l("A"));
  sig->add(l("B"));
  std::string addError;
  on("A", [&] {
    addError = errorOf([&] { sig->add(l("A")); });
    sig->addOnce(l("A"));  // no-op
  });
  EXPECT_EQ(run(), (Log{"A", "B"}));
  EXPECT_EQ(addError, kConflict);
  EXPECT_FALSE(sig->has(l("A")));
  EXPECT_EQ(run(), (Log{"B"}));
}

TEST_F(Reentry, RemoveAllMidDispatchStopsAfterCurrent) {
  sig->add(l("A"));
  sig->add(l("B"));
  sig->add(l("C"));
  on("B", [this] { sig->removeAll(); });
  EXPECT_EQ(run(), (Log{"A", "B"}));
  EXPECT_TRUE(sig->handlers->empty());
}

TEST_F(Reentry, DestroyInsideListenerEndsDispatchAndLeavesASafeSignal) {
  sig->add(l("A"));
  sig->addOnce(l("B"));
  sig->add(l("C"));
  on("B", [this] {
    sig->remove(l("A"));  // queued, then the lists go away
    sig->destroy();
  });
  EXPECT_EQ(run(), (Log{"A", "B"}));
  EXPECT_FALSE(sig->handlers);
  EXPECT_FALSE(sig->pendingRemove);
  EXPECT_FALSE(sig->processingListeners);
  // Everything on a destroyed signal does nothing.
  sig->add(l("A"));
  sig->addOnce(l("B"));
  sig->remove(l("A"));
  sig->removeAll();
  EXPECT_FALSE(sig->has(l("A")));
  EXPECT_EQ(run(), Log{});
  sig->destroy();
  EXPECT_FALSE(rt::field(Value(sig), "handlers").isObject());
}

TEST_F(Reentry, DestroyAndReleaseInsideListener) {
  // The listener drops the only other reference: the running dispatch keeps
  // the signal alive until it returns.
  Ref<GxSignal0> s = rt::New<GxSignal0>();
  GxSignal0* raw = s.get();
  s->add(rt::fn([&](rt::Args) {
    raw->destroy();
    s = nullptr;
    return Value();
  }));
  raw->dispatch0();
  EXPECT_EQ(s, nullptr);
}

TEST_F(Reentry, NestedDispatchClearsTheSingleFlag) {
  // A (outer): queues C's removal, then dispatches again. The nested
  // dispatch calls A, B, C, clears the flag and removes C. Back in the outer
  // walk, B removes A at once (the flag is off), so the walk ends there.
  bool nested = false, afterNested = false;
  sig->add(l("A"));
  sig->add(l("B"));
  sig->add(l("C"));
  on("A", [&] {
    if (nested || afterNested) return;
    nested = true;
    sig->remove(l("C"));
    sig->dispatch0();
    nested = false;
    afterNested = true;
  });
  on("B", [&] {
    if (afterNested) sig->remove(l("A"));
  });
  log.clear();
  sig->dispatch0();
  EXPECT_EQ(log, (Log{"A", "A", "B", "C", "B"}));
  EXPECT_FALSE(sig->has(l("A")));
  EXPECT_TRUE(sig->has(l("B")));
  EXPECT_FALSE(sig->has(l("C")));
}

TEST_F(Reentry, BindingsOfOneMethodAreOneListenerAbsentIgnored) {
  auto t = rt::New<Target>();
  GxListener first = rt::bind(t.get(), &Target::hit);
  GxListener second = rt::bind(t.get(), &Target::hit);
  sig->add(first);
  sig->add(second);
  EXPECT_EQ(sig->handlers->size(), 1u);
  EXPECT_EQ(errorOf([&] { sig->addOnce(second); }), kConflict);
  sig->dispatch0();
  EXPECT_EQ(t->calls, 1);
  EXPECT_TRUE(sig->has(second));
  sig->remove(second);
  EXPECT_FALSE(sig->has(first));
  sig->add(nullptr);
  sig->addOnce(nullptr);
  sig->remove(nullptr);
  EXPECT_FALSE(sig->has(nullptr));
  EXPECT_TRUE(sig->handlers->empty());
}

TEST_F(Reentry, ErrorsLeaveTheSignalConsistent) {
  // A once-listener runs, B queues C's removal and raises: the error reaches
  // the caller unchanged, and the signal ends the dispatch as if it returned.
  sig->addOnce(l("A"));
  sig->add(l("B"));
  sig->add(l("C"));
  on("B", [this] {
    sig->remove(l("C"));
    throw rt::Error("boom");
  });
  EXPECT_EQ(errorOf([&] { sig->dispatch0(); }), "boom");
  EXPECT_FALSE(sig->processingListeners);
  EXPECT_FALSE(sig->has(l("C")));
  EXPECT_FALSE(sig->has(l("A")));
  actions.clear();
  EXPECT_EQ(run(), (Log{"B"}));
  // A handler whose listener was cleared from outside stops the dispatch.
  rt::setField(Value(sig->handlers->front()), "listener", Value());
  EXPECT_EQ(errorOf([&] { sig->dispatch0(); }), rt::kNullFunctionPointer);
  EXPECT_FALSE(sig->processingListeners);
}

TEST(Signal, DispatchFieldByNameDoesNotOwnTheSignal) {
  gx::bootBase();
  auto s = rt::New<GxSignal2>();
  std::vector<Value> got;
  s->add(rt::fn([&](rt::Args a) {
    got.assign(a.begin(), a.end());
    return Value();
  }));
  Value d1 = rt::field(Value(s), "dispatch");
  Value d2 = rt::getProperty(Value(s), "dispatch");
  EXPECT_TRUE(d1.isFunction());
  EXPECT_EQ(d1, d2);
  EXPECT_EQ(d1, Value(s->get_dispatch()));
  // Cut to the signal's two arguments, padded with null.
  rt::call(d1, {Value(1), Value("x"), Value(3)});
  EXPECT_EQ(got, (std::vector<Value>{Value(1), Value("x")}));
  rt::call(d1, {Value(7)});
  EXPECT_EQ(got, (std::vector<Value>{Value(7), Value()}));
  rt::callMethod(Value(s), "dispatch2", std::vector<Value>{Value(4), Value(5)});
  EXPECT_EQ(got, (std::vector<Value>{Value(4), Value(5)}));
  d1 = d2 = Value();
  EXPECT_EQ(s->refCount(), 1);  // nothing the signal holds refers back to it
  EXPECT_EQ(rt::getClassName(rt::getClass(Value(s))), "gx.util.GxSignal2");
  EXPECT_TRUE(rt::isOfType(Value(s), rt::resolveClass("gx.util.IGxSignal")));
  s->destroy();
}

TEST(Signal, TypedFacade) {
  gx::bootBase();
  gx::GxTypedSignal<void(int32_t, std::string)> typed;
  EXPECT_EQ(rt::getClassName(rt::getClass(rt::toValue(typed.signal()))), "gx.util.GxSignal2");
  std::vector<Value> got;
  GxListener f = rt::fn([&](rt::Args a) {
    got.assign(a.begin(), a.end());
    return Value();
  });
  typed.add(f);
  gx::GxTypedSignal<void(int32_t, std::string)> other(typed.signal());  // a second handle
  EXPECT_TRUE(other.has(f));
  other.dispatch(3, "three");
  EXPECT_EQ(got, (std::vector<Value>{Value(3), Value("three")}));
  EXPECT_EQ(typed.get_dispatch(), Value(typed.signal()->get_dispatch()));
  auto zero = gx::GxTypedSignal<void()>::toSignal0(gx::GxTypedSignal<void()>());
  EXPECT_TRUE(zero->handlers->empty());
  // By name: the facade's functions take the signal first.
  Value cls = rt::resolveClass("gx.util.GxTypedSignal");
  Value four = rt::call(rt::getStatic(cls, "toSignal4"), {rt::toValue(typed.signal())});
  EXPECT_EQ(rt::getClassName(rt::getClass(four)), "gx.util.GxSignal4");
  rt::call(rt::getStatic(cls, "remove"), {rt::toValue(typed.signal()), Value(f)});
  EXPECT_FALSE(typed.has(f));
  typed.destroy();
  EXPECT_FALSE(other.has(f));
}

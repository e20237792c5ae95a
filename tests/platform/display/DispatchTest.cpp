/*
 * Checks the order in which events reach listeners on a small display tree, and what happens when
 * listeners stop the event or add and remove listeners while it is running. Listeners append names
 * to the fixture's log, and each test compares the log with the expected sequence. The log carries
 * over between dispatches, so a test clears it wherever it wants to see one dispatch alone. Frame
 * events are driven by app->runFrame() instead of a direct dispatch.
 */
#include "StageFixture.h"

using namespace platform;
using gxtest::StageTest;

namespace {

// Counts its calls, and gives the removal test a real method to bind, which a lambda could not
// stand in for.
class Listener : public rt::Object {
  GX_CLASS(Listener, rt::Object)
 public:
  int32_t calls = 0;
  void onEvent(rt::Ref<Event>) { ++calls; }
};

// The two flags are bubbles and cancelable, both on.
rt::Ref<Event> bubbling(const char* type) { return rt::New<Event>(type, true, true); }

}  // namespace

GX_DEFINE_CLASS(Listener, "test.Listener") {}

TEST_F(StageTest, BubblingEventRunsCaptureTargetThenBubble) {
  auto a = rt::New<Sprite>(), b = rt::New<Sprite>();
  a->name = "a", b->name = "b";
  root->addChild(a);
  a->addChild(b);
  auto phaseLogger = [&](const char* who) {
    // who is captured by value because the listener runs after phaseLogger has returned. The
    // captures by reference are good only while the test body runs.
    return rt::fn([&, who](rt::Args args) {
      auto* e = rt::arg(args, 0).as<Event>();
      // Phase 1 is capture, 2 is at the target and 3 is bubbling, so "a:3" means that a heard the
      // event on its way back up.
      log.push_back(std::string(who) + ":" + std::to_string(e->eventPhase) +
                    (e->currentTarget.get() == e->target.get() ? ":self" : ""));
      // The target stays b at every node; only currentTarget moves along the path.
      EXPECT_EQ(e->target, b);
      return rt::Value();
    });
  };
  // The last argument registers for the capture phase. Listeners are added top down here, but the
  // log order comes from the path through the tree.
  stage->addEventListener("ping", phaseLogger("stage"), true);
  a->addEventListener("ping", phaseLogger("a"), true);
  b->addEventListener("ping", phaseLogger("b-capture"), true);  // not called at the target
  b->addEventListener("ping", phaseLogger("b"));
  a->addEventListener("ping", phaseLogger("a"));
  stage->addEventListener("ping", phaseLogger("stage"));
  b->dispatchEvent(bubbling("ping"));
  EXPECT_EQ(log, (std::vector<std::string>{"stage:1", "a:1", "b:2:self", "a:3", "stage:3"}));

  log.clear();
  b->dispatchEvent(rt::New<Event>("ping"));  // not bubbling: capture and target only
  EXPECT_EQ(log, (std::vector<std::string>{"stage:1", "a:1", "b:2:self"}));
}

TEST_F(StageTest, StopPropagationFinishesTheNodeStopImmediateDoesNot) {
  auto a = rt::New<Sprite>(), b = rt::New<Sprite>();
  root->addChild(a);
  a->addChild(b);
  // The event starts at b and is stopped at its parent a. Both ways keep it from root; they differ
  // only in whether a's second listener still runs.
  for (bool immediate : {false, true}) {
    log.clear();
    auto stopper = rt::fn([&, immediate](rt::Args args) {
      log.push_back("a1");
      auto* e = rt::arg(args, 0).as<Event>();
      if (immediate) e->stopImmediatePropagation();
      else e->stopPropagation();
      return rt::Value();
    });
    auto other = logger("a2");
    a->addEventListener("ping", stopper);
    a->addEventListener("ping", other);
    auto up = logger("root");
    root->addEventListener("ping", up);
    b->dispatchEvent(bubbling("ping"));
    std::vector<std::string> expected = {"a1"};
    if (!immediate) expected.push_back("a2");
    EXPECT_EQ(log, expected);
    // Both rounds use the same nodes, so listeners left from the first would add entries to the
    // second. That is also why they are held in variables, as removal needs the same listener
    // again.
    a->removeEventListener("ping", stopper);
    a->removeEventListener("ping", other);
    root->removeEventListener("ping", up);
  }
}

TEST_F(StageTest, PriorityThenRegistrationOrderAndRepeatedAddKeepsOne) {
  auto s = rt::New<Sprite>();
  auto twice = logger("p0");
  s->addEventListener("ping", twice, false, 0);
  s->addEventListener("ping", logger("p5a"), false, 5);
  s->addEventListener("ping", logger("m1"), false, -1);
  s->addEventListener("ping", logger("p5b"), false, 5);
  // If this call replaced the priority, "p0" would come first instead of after the two listeners
  // of priority 5.
  s->addEventListener("ping", twice, false, 9);  // already there: kept as it was
  s->dispatchEvent(rt::New<Event>("ping"));
  EXPECT_EQ(log, (std::vector<std::string>{"p5a", "p5b", "p0", "m1"}));
}

TEST_F(StageTest, RemovalFindsAnotherBindingOfTheSameMethod) {
  auto s = rt::New<Sprite>();
  auto l = rt::New<Listener>();
  // Each bind call makes a new function value. The listener list has to match them by object and
  // method, so the second add counts as a repeat and calls reaches 1, not 2.
  s->addEventListener("ping", rt::bind(l.get(), &Listener::onEvent));
  s->addEventListener("ping", rt::bind(l.get(), &Listener::onEvent));
  s->dispatchEvent(rt::New<Event>("ping"));
  EXPECT_EQ(l->calls, 1);
  s->removeEventListener("ping", rt::bind(l.get(), &Listener::onEvent));
  EXPECT_FALSE(s->hasEventListener("ping"));
  s->dispatchEvent(rt::New<Event>("ping"));
  EXPECT_EQ(l->calls, 1);
}

TEST_F(StageTest, AddedDuringDispatchRunsNextTimeRemovedDoesNotRunAgain) {
  auto s = rt::New<Sprite>();
  auto late = logger("late");
  auto victim = logger("victim");
  bool first = true;
  s->addEventListener("ping", rt::fn([&](rt::Args) {
    log.push_back("adder");
    // The flag limits the changes to the first dispatch, so that the second one shows their effect
    // alone.
    if (first) {
      s->addEventListener("ping", late, false, 10);  // higher priority, still next time
      // victim is registered but its turn has not come yet, and removing it now already keeps it
      // out of the running dispatch.
      s->removeEventListener("ping", victim);
      first = false;
    }
    return rt::Value();
  }));
  s->addEventListener("ping", victim);
  s->dispatchEvent(rt::New<Event>("ping"));
  EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
  log.clear();
  s->dispatchEvent(rt::New<Event>("ping"));
  // The priority of 10 counts from this dispatch on and puts "late" ahead of the older listener.
  EXPECT_EQ(log, (std::vector<std::string>{"late", "adder"}));
}

TEST_F(StageTest, EnterFrameReachesObjectsOffStageInRegistrationOrder) {
  auto off = rt::New<Sprite>(), on = rt::New<Sprite>(), third = rt::New<Sprite>();
  // Only this sprite is on the stage, yet the order below is that of the addEventListener calls
  // and not of the tree.
  root->addChild(on);
  off->addEventListener(Event::ENTER_FRAME, logger("off"));
  on->addEventListener(Event::ENTER_FRAME, logger("on"));
  auto once = logger("third");
  third->addEventListener(Event::ENTER_FRAME, once);
  app->runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"off", "on", "third"}));
  third->removeEventListener(Event::ENTER_FRAME, once);
  log.clear();
  app->runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"off", "on"}));
  // This drops the test's only reference to the sprite. The frame list must not keep it alive, or
  // "off" would be logged again.
  off = nullptr;  // a released object leaves the frame list
  log.clear();
  app->runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"on"}));
}

TEST_F(StageTest, OnlyCancelableEventsCanBePrevented) {
  auto s = rt::New<Sprite>();
  s->addEventListener("ping", rt::fn([](rt::Args args) {
    rt::arg(args, 0).as<Event>()->preventDefault();
    return rt::Value();
  }));
  // dispatchEvent returns false only if the default was prevented, and preventDefault has no
  // effect on an event made with cancelable off.
  EXPECT_TRUE(s->dispatchEvent(rt::New<Event>("ping", false, false)));
  EXPECT_FALSE(s->dispatchEvent(rt::New<Event>("ping", false, true)));
}

// A listener that adds the object's first listener of another type moves the
// object's lists; the dispatch that runs it goes on unharmed.
TEST_F(StageTest, ListenerAddingNewTypesDuringItsDispatch) {
  auto target = rt::New<platform::Sprite>();
  int later = 0;
  // Forty new types make the object's lists grow while one of them is being walked.
  target->addEventListener("first", rt::fn([&](rt::Args) {
                             for (int i = 0; i < 40; ++i)
                               target->addEventListener("type" + std::to_string(i), logger("added"));
                             log.push_back("first");
                             return rt::Value();
                           }));
  // Registered after the listener that adds the types, so it runs once the lists have changed. A
  // count of 2 shows that neither dispatch lost its place.
  target->addEventListener("first", rt::fn([&](rt::Args) {
                             ++later;
                             return rt::Value();
                           }));
  target->dispatchEvent(rt::New<platform::Event>("first"));
  target->dispatchEvent(rt::New<platform::Event>("first"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(later, 2);
  target->dispatchEvent(rt::New<platform::Event>("type39"));
  // Both dispatches above added listeners for this type, so only the last entry is checked and not
  // how many there are.
  EXPECT_EQ(log.back(), "added");
}

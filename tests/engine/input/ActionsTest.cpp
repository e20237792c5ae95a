/*
 * Drives digital input bindings through their four triggers, then the actions that gather bindings
 * and the sets that gather actions. A binding test raises an input, steps the input frame where a
 * device is involved, and compares the answers with the table for idle, press, hold or release. An
 * action asks its bindings once per game tick and keeps the answer, so a test that wants a new one
 * moves the ticks on after stepping. Counting bindings record how often and in what order they are
 * asked.
 */
#include "InputFixture.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionSet.h"
#include "tests/engine/input/access/GxActionAccess.h"
#include "tests/engine/input/TriggerTable.h"
#include "tests/engine/input/access/GxActionInputDigitalIGxInputAccess.h"

using gx::GxActionDigital;
using gx::GxG;
using gx::GxKey;
using gxtest::ActionAccess;
using gxtest::ObjectBindingAccess;
using S = gx::GxInputStatus;

namespace gxtest {
namespace {

// A binding that counts its updates and checks and answers `answer`.
class CountingInput : public gx::GxActionInputDigital {
  GX_CLASS(CountingInput, gx::GxActionInputDigital)
 public:
  int updates = 0, checks = 0;
  bool answer = false;
  // Several bindings may share one list to record their order; null records nothing, and the list
  // must outlive them.
  std::vector<std::string>* order = nullptr;
  std::string tag;
  // Device, id and trigger are given only because the base takes them; check() is overridden and
  // does not look at them.
  void construct(bool answer0 = false) {
    GxActionInputDigital::construct(gx::GxInputDevice::OTHER, 0, S::PRESSED);
    answer = answer0;
  }
  void update() override { ++updates; }
  bool check(gx::GxAction*) override {
    ++checks;
    if (order) order->push_back(tag);
    return answer;
  }
};

// A press-state object for the object binding.
class Pressable : public rt::Object, public gx::IGxInput {
  GX_CLASS(Pressable, rt::Object)
 public:
  // The comparisons below need the two just values at the outer ends of the scale: JUST_RELEASED
  // also reads as released, and JUST_PRESSED also as pressed.
  int32_t state = S::RELEASED;
  bool get_justReleased() override { return state == S::JUST_RELEASED; }
  bool get_released() override { return state <= S::RELEASED; }
  bool get_pressed() override { return state >= S::PRESSED; }
  bool get_justPressed() override { return state == S::JUST_PRESSED; }
};

GX_DEFINE_CLASS(CountingInput, "test.CountingInput") {}
GX_DEFINE_CLASS(Pressable, "test.Pressable") { c.implements<gx::IGxInput>(); }

class ActionsTest : public InputTest {
 protected:
  // A new frame: the action cache is keyed by ticks.
  void tick() { game->ticks += 16; }
  // One full evaluation of a lone binding, with no action around it. The tick and update() come
  // before check(), the same order in which an action would have it run.
  bool fire(const rt::Ref<gx::GxActionInput>& in) {
    tick();
    in->update();
    return in->check(nullptr);
  }
};

TEST_F(ActionsTest, KeyboardInputTriggers) {
  // A new binding for each trigger, so the answer can come only from the keyboard's state and not
  // from anything a binding remembered.
  auto at = [&](int32_t trigger) {
    return rt::New<gx::GxActionInputDigitalKeyboard>(GxKey::X, trigger)->check(nullptr);
  };
  expectTriggers(at, kIdle);
  down(GxKey::X);
  step();
  expectTriggers(at, kPress);
  step();
  expectTriggers(at, kHold);
  up(GxKey::X);
  step();
  expectTriggers(at, kRelease);
}

// A binding whose key name was unknown or empty is NONE: it never fires,
// although "no key is pressed" is true.
TEST_F(ActionsTest, KeyboardInputOnNoneNeverTriggers) {
  // Makes sure the condition that could fire a NONE binding really holds; otherwise the checks
  // below would prove nothing.
  ASSERT_TRUE(GxG::keys->pressed->get_NONE());
  for (int32_t trigger : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED})
    EXPECT_FALSE(rt::New<gx::GxActionInputDigitalKeyboard>(GxKey::NONE, trigger)->check(nullptr)) << trigger;
  auto action = rt::New<GxActionDigital>("left");
  action->addKey(GxKey::fromString(""), S::PRESSED);
  tick();
  EXPECT_FALSE(action->check());
  // ANY still means any key.
  down(GxKey::J);
  step();
  EXPECT_TRUE(rt::New<gx::GxActionInputDigitalKeyboard>(GxKey::ANY, S::JUST_PRESSED)->check(nullptr));
}

TEST_F(ActionsTest, MouseInputTriggersAndIdZeroNever) {
  auto at = [&](int32_t trigger) {
    // Id 0 is tried with each trigger in all four phases, even while the right button, id -3, goes
    // down or up.
    EXPECT_FALSE(rt::New<gx::GxActionInputDigitalMouse>(0, trigger)->check(nullptr));
    return rt::New<gx::GxActionInputDigitalMouse>(-3, trigger)->check(nullptr);
  };
  auto event = [&](const char* type) { stage->dispatchEvent(rt::New<platform::MouseEvent>(type, true, false)); };
  expectTriggers(at, kIdle);
  event(platform::MouseEvent::RIGHT_MOUSE_DOWN);
  step();
  expectTriggers(at, kPress);
  step();
  expectTriggers(at, kHold);
  event(platform::MouseEvent::RIGHT_MOUSE_UP);
  step();
  expectTriggers(at, kRelease);
}

TEST_F(ActionsTest, WheelInputPressesOnPositiveEvaluationsAndZeroReleasesBoth) {
  // Wheel bindings carry a press state from one evaluation to the next, so they are made once and
  // fired repeatedly, unlike the keyboard and mouse ones above.
  auto upJust = rt::New<gx::GxActionInputDigitalMouseWheel>(true, S::JUST_PRESSED);
  auto upHeld = rt::New<gx::GxActionInputDigitalMouseWheel>(true, S::PRESSED);
  auto downHeld = rt::New<gx::GxActionInputDigitalMouseWheel>(false, S::PRESSED);
  auto downUp = rt::New<gx::GxActionInputDigitalMouseWheel>(false, S::JUST_RELEASED);
  GxG::mouse->wheel = 2;
  EXPECT_TRUE(fire(upJust));  // the first positive evaluation
  EXPECT_FALSE(fire(upJust));  // the second is PRESSED
  // This is upHeld's first evaluation; JUST_PRESSED counts as PRESSED too.
  EXPECT_TRUE(fire(upHeld));
  EXPECT_FALSE(fire(downHeld));
  GxG::mouse->wheel = -1;
  EXPECT_TRUE(fire(downHeld));
  EXPECT_FALSE(fire(downUp));  // pressed now
  EXPECT_FALSE(fire(upHeld));
  GxG::mouse->wheel = 0;  // releases both directions
  EXPECT_FALSE(fire(downHeld));
  // The turn of -1 pressed downUp, so the first zero makes it JUST_RELEASED and the next one plain
  // RELEASED, when it no longer fires.
  EXPECT_TRUE(fire(downUp));
  EXPECT_FALSE(fire(downUp));
  EXPECT_FALSE(fire(upHeld));
  // A trigger outside the four known values gives false.
  EXPECT_FALSE(rt::New<gx::GxActionInputDigitalMouseWheel>(true, 5)->check(nullptr));
}

TEST_F(ActionsTest, ObjectInputTriggersAndDestroyDropsTheObject) {
  auto obj = rt::New<Pressable>();
  auto at = [&](int32_t trigger) {
    // The binding asks the object directly, so setting its state is enough and no step() is needed
    // between the phases.
    return rt::New<gx::GxActionInputDigitalIGxInput>(rt::Ref<gx::IGxInput>(obj), trigger)->check(nullptr);
  };
  expectTriggers(at, kIdle);
  obj->state = S::JUST_PRESSED;
  expectTriggers(at, kPress);
  obj->state = S::PRESSED;
  expectTriggers(at, kHold);
  obj->state = S::JUST_RELEASED;
  expectTriggers(at, kRelease);
  auto in = rt::New<gx::GxActionInputDigitalIGxInput>(rt::Ref<gx::IGxInput>(obj), S::RELEASED);
  in->destroy();
  EXPECT_TRUE(in->destroyed);
  EXPECT_FALSE(ObjectBindingAccess::input(*in));
}

TEST_F(ActionsTest, OneEvaluationPerTickAndTheCallbackOnEveryTrueCheck) {
  int calls = 0;
  auto action = rt::New<GxActionDigital>("accept", rt::fn([&](rt::Args a) {
                                           EXPECT_TRUE(rt::arg(a, 0).as<GxActionDigital>());
                                           ++calls;
                                           return rt::Value();
                                         }));
  auto in = rt::New<CountingInput>(true);
  action->add(in);
  EXPECT_FALSE(action->check());  // ticks 0: nothing is evaluated
  EXPECT_EQ(in->updates, 0);
  tick();
  EXPECT_TRUE(action->check());
  // The second check in a tick returns the kept answer, so updates and checks stay at 1. The
  // callback still runs, giving two calls, and update() in the next tick makes the third, being a
  // check as well.
  EXPECT_TRUE(action->check());
  EXPECT_EQ(in->updates, 1);
  EXPECT_EQ(in->checks, 1);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(action->triggered);
  tick();
  action->update();
  EXPECT_EQ(in->updates, 2);
  EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, DestroyedInputsAreSplicedOutAndEveryLiveInputRuns) {
  std::vector<std::string> order;
  auto action = rt::New<GxActionDigital>(std::nullopt);
  EXPECT_EQ(action->name, "");
  EXPECT_EQ(action->toString(), "GxAction(DIGITAL) name:");
  rt::Ref<CountingInput> ins[4];
  for (int i = 0; i < 4; ++i) {
    ins[i] = rt::New<CountingInput>(i == 2);
    ins[i]->order = &order;
    ins[i]->tag = std::to_string(i);
    action->add(ins[i]);
  }
  // The next evaluation cuts the destroyed input out without updating or checking it. Going from
  // last to first, this shifts only inputs already visited. What remains is 0, 2, 3, hence ins[2]
  // at index 1.
  ins[1]->destroy();
  tick();
  EXPECT_TRUE(action->check());
  EXPECT_EQ(order, (std::vector<std::string>{"3", "2", "0"}));  // last to first, past the true one
  ASSERT_EQ(action->inputs->size(), 3u);
  EXPECT_EQ((*action->inputs)[1], rt::Ref<gx::GxActionInput>(ins[2]));
  EXPECT_EQ(ins[1]->updates, 0);

  auto lone = rt::New<GxActionDigital>("x");
  auto only = rt::New<CountingInput>(true);
  lone->add(only);
  only->destroy();
  tick();
  EXPECT_FALSE(lone->check());
  EXPECT_TRUE(lone->inputs->empty());
}

TEST_F(ActionsTest, AddRemoveAndRemoveAll) {
  auto action = rt::New<GxActionDigital>("up");
  // addKey makes a new binding on each call, so equal keys are both kept. add() refuses an object
  // already in the list, so the count then goes from 2 to 3, not 4.
  action->addKey(GxKey::UP, S::PRESSED)->addKey(GxKey::UP, S::PRESSED);
  EXPECT_EQ(action->inputs->size(), 2u);
  auto in = rt::New<CountingInput>();
  action->add(in)->add(in);
  EXPECT_EQ(action->inputs->size(), 3u);
  EXPECT_TRUE(ActionAccess::checkExists(*action, in));

  auto absent = rt::New<CountingInput>();
  // With true, remove() destroys even an input that was not in the list; by default it only takes
  // the input out. removeAll() is the other way round and destroys unless told false.
  action->remove(absent, true);
  EXPECT_TRUE(absent->destroyed);
  action->remove(in);
  EXPECT_FALSE(in->destroyed);
  EXPECT_FALSE(ActionAccess::checkExists(*action, in));
  action->remove(nullptr, true);

  auto kept = (*action->inputs)[0];
  action->removeAll(false);
  EXPECT_TRUE(action->inputs->empty());
  EXPECT_FALSE(kept->destroyed);
  action->add(kept);
  action->removeAll();
  EXPECT_TRUE(kept->destroyed);

  auto analog = rt::New<gx::GxAction>(gx::GxInputType::ANALOG, "up");
  // match() looks at the name and steamHandle but not at the type, so a digital and an analog
  // action match until the handles differ, 3 against the default -1.
  EXPECT_TRUE(action->match(analog));
  analog->steamHandle = 3;
  EXPECT_FALSE(action->match(analog));

  action->addMouse(-1, S::PRESSED)->addMouseWheel(true, S::PRESSED);
  action->destroy();
  EXPECT_FALSE(action->inputs);
  tick();
  EXPECT_FALSE(action->check());
  // destroy() left the list null, so adding makes a new one that holds this key alone.
  action->addKey(GxKey::A, S::PRESSED);
  EXPECT_EQ(action->inputs->size(), 1u);
}

TEST_F(ActionsTest, KeyActionThroughThePlatform) {
  auto action = rt::New<GxActionDigital>("left");
  action->addKey(GxKey::LEFT, S::JUST_PRESSED);
  platform::OsEvent e;
  // SDL builds the key code of a key without a character from its scancode with bit 30 set: 80 is
  // 0x50, hence 0x40000050.
  e.type = platform::OsEvent::Type::KeyDown, e.scancode = 80 /* SDL left arrow */, e.keysym = 0x40000050;
  stage->onOsEvent(e);
  step();
  tick();
  EXPECT_TRUE(action->check());
  step();
  // Without a new tick the action would return its kept true and hide the change from just pressed
  // to held.
  tick();
  EXPECT_FALSE(action->check());
}

TEST_F(ActionsTest, ActionSets) {
  // The set takes this very array, not a copy, which lets the test add actions below without going
  // through add().
  auto shared = rt::newArray();
  auto set = rt::New<gx::GxActionSet>("menu", shared);
  EXPECT_EQ(set->digitalActions, shared);
  std::vector<std::string> order;
  auto a = rt::New<GxActionDigital>("a"), b = rt::New<GxActionDigital>("b");
  auto analog = rt::New<gx::GxAction>(gx::GxInputType::ANALOG, "stick");
  auto tagged = [&](std::string tag) {
    auto in = rt::New<CountingInput>();
    in->order = &order;
    in->tag = tag;
    return in;
  };
  a->add(tagged("a"));
  ActionAccess::addGenericInput(*analog, tagged("analog"));
  EXPECT_TRUE(set->add(analog));
  EXPECT_TRUE(set->add(a));
  EXPECT_FALSE(set->add(a));
  EXPECT_EQ(shared->length(), 1);
  EXPECT_EQ(set->analogActions->length(), 1);

  // An action appended during the pass is reached in the same pass.
  auto appended = rt::New<GxActionDigital>("late");
  appended->add(tagged("late"));
  b->add(tagged("b"));
  shared->push(rt::Value(b));  // the caller's array is the set's
  // The true answer makes b's callback run; having no order list, this binding leaves no trace in
  // order.
  b->add(rt::New<CountingInput>(true));
  // The list holds a and b when this first runs, so the length check appends late just once. To
  // reach it in the same pass, the loop has to read the length anew as it goes. The analog list
  // comes after the whole digital one.
  b->callback = rt::fn([&, appended](rt::Args) {
    if (shared->length() == 2) shared->push(rt::Value(appended));
    return rt::Value();
  });
  tick();
  set->update();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "late", "analog"}));

  order.clear();
  set->active = false;
  tick();
  set->update();
  EXPECT_TRUE(order.empty());

  // The flag false keeps the action alive. Without it a removal destroys the action, but only one
  // that was in the set, in contrast to an action's own remove() for inputs.
  EXPECT_TRUE(set->remove(appended, false));
  EXPECT_TRUE(appended->inputs);
  EXPECT_FALSE(set->remove(appended));
  EXPECT_TRUE(appended->inputs);  // not in the set: not destroyed
  EXPECT_TRUE(set->remove(b));
  EXPECT_FALSE(b->inputs);

  // The set owns the actions on both lists, so destroying it destroys them too, even though the
  // caller supplied the digital array.
  set->destroy();
  EXPECT_FALSE(set->digitalActions);
  EXPECT_FALSE(set->analogActions);
  EXPECT_FALSE(a->inputs);
  EXPECT_FALSE(analog->inputs);
}

TEST_F(ActionsTest, ActionSetJson) {
  auto set = rt::New<gx::GxActionSet>("menu");
  set->add(rt::New<GxActionDigital>("accept"));
  set->add(rt::New<GxActionDigital>("back"));
  // Here actions are written as objects with handle, name and type, 0 for digital, where the
  // manager's export has bare names. Bindings and callbacks are left out, and the active flag is
  // kept.
  const char* expected =
      "{\n"
      "\t\"name\": \"menu\",\n"
      "\t\"digitalActions\": [\n"
      "\t\t{\n"
      "\t\t\t\"steamHandle\": -1,\n"
      "\t\t\t\"name\": \"accept\",\n"
      "\t\t\t\"type\": 0\n"
      "\t\t},\n"
      "\t\t{\n"
      "\t\t\t\"steamHandle\": -1,\n"
      "\t\t\t\"name\": \"back\",\n"
      "\t\t\t\"type\": 0\n"
      "\t\t}\n"
      "\t],\n"
      "\t\"analogActions\": [],\n"
      "\t\"active\": true\n"
      "}";
  EXPECT_EQ(set->toJson(), expected);
}

}  // namespace
}  // namespace gxtest

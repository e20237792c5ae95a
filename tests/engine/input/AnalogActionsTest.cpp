// Analog bindings and actions: the movement rules per axis mode, the pad's
// sticks, trigger and d-pad through GxG.gamepads, the three mouse kinds, and
// where an analog action's values come from.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/GxMouse.h"
#include "engine/input/actions/GxActionAnalog.h"
#include "platform/display/InputEvents.h"
#include "tests/engine/input/GamepadFixture.h"

namespace gxtest {
namespace {

using gx::GxActionAnalog;
using gx::GxActionInputAnalog;
using gx::GxInputDeviceID;
using Mode = gx::GxAnalogAxisMode;

// Drives analog bindings with hand-set pairs, scripted controllers and a mouse placed by hand,
// then checks both the yes/no answer and the x and y an action reports. A binding is stateful: it
// compares the pair it just got with the one before, so the order of updates decides what counts
// as started or stopped. An action adds a second layer, evaluating its bindings once a tick and
// copying the values of one that is true. Tests that go through an action therefore advance the
// game's ticks before each fresh check().
struct Pair {
  double x, y;
};

class AnalogActions : public GamepadTest {
 protected:
  // An action answers a repeated check() within one tick from its earlier result, so a test must
  // move the ticks on before it expects new input to be seen.
  void tick() { game->ticks += 16; }
  // One frame: the controller events, an update step, a new tick.
  void frame() {
    // The order matters: events must reach the kit's list before the update step reads the pads,
    // and the tick comes last so that the next check() evaluates the new state.
    pump();
    step();
    tick();
  }
  // A binding with no real device behind it: its pair comes only from updateValues(), which
  // isolates the movement rules from pads and mouse.
  static rt::Ref<GxActionInputAnalog> base(int32_t trigger, int32_t axis = Mode::EITHER_AXIS) {
    return rt::New<GxActionInputAnalog>(gx::GxInputDevice::OTHER, 0, trigger, axis);
  }
  // The check after each pair in turn.
  static std::vector<bool> run(int32_t trigger, int32_t axis, const std::vector<Pair>& pairs) {
    // One binding serves the whole sequence because the JUST_ triggers depend on the previous
    // pair. A fresh one per run keeps cases from affecting each other; its stored pair starts at
    // (0, 0), so a non-zero first pair already counts as just started.
    auto in = base(trigger, axis);
    std::vector<bool> out;
    for (const Pair& p : pairs) {
      in->updateValues(p.x, p.y);
      out.push_back(in->check(nullptr));
    }
    return out;
  }
  // Sets the position fields directly, with no mouse event, so bindings see the move at their next
  // update.
  void mouseAt(int32_t x, int32_t y) { gx::GxG::mouse->x = x, gx::GxG::mouse->y = y; }
  void leftButton(bool down) {
    stage->dispatchEvent(rt::New<platform::MouseEvent>(
        down ? platform::MouseEvent::MOUSE_DOWN : platform::MouseEvent::MOUSE_UP, true, false));
  }
};

TEST_F(AnalogActions, MovementRulesPerAxisMode) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int32_t trigger, axis;
    std::vector<Pair> pairs;
    std::vector<bool> expected;
  };
  // Each row lists pairs fed in order and the answer expected after each. With EITHER_AXIS,
  // PRESSED needs one moving axis and RELEASED one resting axis, so (0.5, 0) satisfies both. The
  // JUST_ triggers look at the pair as a whole: going from (0.3, 0.3) to (0.3, 0) is no stop,
  // since x still moves, and going from (0, 0.3) to (0.3, 0.3) is no new start.
  const Case cases[] = {
      {"either, just started", S::JUST_PRESSED, Mode::EITHER_AXIS,
       {{0, 0.3}, {0.3, 0.3}, {0.3, 0}, {0, 0}, {0.2, 0.2}}, {true, false, false, false, true}},
      {"either, just started after rest", S::JUST_PRESSED, Mode::EITHER_AXIS,
       {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}, {false, true, false, false}},
      {"either, just stopped", S::JUST_RELEASED, Mode::EITHER_AXIS, {{0.3, 0}, {0, 0}}, {false, true}},
      {"either, one axis keeps moving", S::JUST_RELEASED, Mode::EITHER_AXIS, {{0.3, 0.3}, {0.3, 0}}, {false, false}},
      {"either, both stop", S::JUST_RELEASED, Mode::EITHER_AXIS, {{0.5, 0.5}, {0, 0}}, {false, true}},
      {"straight right is moving", S::PRESSED, Mode::EITHER_AXIS, {{0.5, 0}, {0, 0}}, {true, false}},
      {"straight right is still", S::RELEASED, Mode::EITHER_AXIS, {{0.5, 0}, {0.5, 0.5}}, {true, false}},
      {"NaN moves", S::PRESSED, Mode::EITHER_AXIS, {{nan, 0}}, {true}},
      {"both axes", S::PRESSED, Mode::BOTH_AXES, {{0.4, 0}, {0.4, -0.1}}, {false, true}},
      {"x only", S::PRESSED, Mode::X_ONLY, {{0, 0.4}, {0.4, 0}}, {false, true}},
      {"y only", S::JUST_PRESSED, Mode::Y_ONLY, {{0.4, 0}, {0.4, 0.4}, {0, 0.4}}, {false, true, false}},
      {"y only, just stopped", S::JUST_RELEASED, Mode::Y_ONLY, {{0, 0.4}, {0.4, 0}}, {false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.trigger, c.axis, c.pairs), c.expected) << c.what;

  // A trigger outside -1 to 2, or an axis mode outside 0 to 3, is never true.
  const std::vector<Pair> any = {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0}};
  // One false per pair, so the comparison also covers the rest, start and stop moments, where a
  // valid trigger would fire.
  const std::vector<bool> never(any.size(), false);
  for (int32_t axis : {Mode::X_ONLY, Mode::Y_ONLY, Mode::BOTH_AXES, Mode::EITHER_AXIS})
    for (int32_t trigger : {5, -2}) EXPECT_EQ(run(trigger, axis, any), never) << axis << " " << trigger;
  // Mode 7 is tried with the two level triggers, one of which would be true at any moment under a
  // valid mode.
  for (int32_t trigger : {S::RELEASED, S::PRESSED}) EXPECT_EQ(run(trigger, 7, any), never) << trigger;
}

TEST_F(AnalogActions, PadSticksTriggersAndTheDpad) {
  const int32_t device = plug();
  // Raw axis values are 16-bit, so 16384 reads as about 0.5 and -8192 as about -0.25; the checks
  // below allow 1e-3 for the exact divisor.
  os().queueControllerAxis(device, 0, 16384);  // left stick x
  os().queueControllerAxis(device, 1, -8192);  // left stick y
  os().queueControllerAxis(device, 4, 16384);  // left trigger
  frame();
  auto pad = pads().getByID(0);
  ASSERT_TRUE(pad);

  auto stick = rt::New<GxActionAnalog>("move");
  stick->addGamepad(ID::LEFT_ANALOG_STICK, S::PRESSED);
  EXPECT_TRUE(stick->check());
  EXPECT_NEAR(stick->get_x(), 0.5, 1e-3);
  EXPECT_NEAR(stick->get_y(), -0.25, 1e-3);
  EXPECT_EQ(stick->get_x(), pad->getXAxis(ID::LEFT_ANALOG_STICK));

  auto trigger = rt::New<GxActionAnalog>("fire");
  // A trigger has a single value, which is reported as x while y stays 0. That is why the Y_ONLY
  // binding below stays false although the same trigger is pulled.
  trigger->addGamepad(ID::LEFT_TRIGGER, S::PRESSED, Mode::EITHER_AXIS, 0);
  auto triggerY = rt::New<GxActionAnalog>("fireY");
  triggerY->addGamepad(ID::LEFT_TRIGGER, S::PRESSED, Mode::Y_ONLY, 0);
  EXPECT_TRUE(trigger->check());
  EXPECT_EQ(trigger->get_x(), pad->getAxis(ID::LEFT_TRIGGER));
  EXPECT_GT(trigger->get_x(), 0.4);
  EXPECT_EQ(trigger->get_y(), 0);
  EXPECT_FALSE(triggerY->check());

  // Left beats right, up beats down.
  auto dpad = rt::New<GxActionAnalog>("dpad");
  dpad->addGamepad(ID::DPAD, S::PRESSED, Mode::EITHER_AXIS, 0);
  // All four directions are held at once: 11 is up, 12 down, 13 left and 14 right. Letting go of
  // 11 and 13 afterwards leaves down and right, which flips both values from -1 to 1.
  for (int32_t b : {11, 12, 13, 14}) os().queueControllerButton(device, b, true);
  frame();
  EXPECT_TRUE(dpad->check());
  EXPECT_EQ(dpad->get_x(), -1);
  EXPECT_EQ(dpad->get_y(), -1);
  os().queueControllerButton(device, 11, false);  // up
  os().queueControllerButton(device, 13, false);  // left
  frame();
  EXPECT_TRUE(dpad->check());
  EXPECT_EQ(dpad->get_x(), 1);
  EXPECT_EQ(dpad->get_y(), 1);

  // At rest the stick action is false and reads 0, 0.
  os().queueControllerAxis(device, 0, 0);
  os().queueControllerAxis(device, 1, 0);
  frame();
  EXPECT_FALSE(stick->check());
  EXPECT_EQ(stick->get_x(), 0);
  EXPECT_EQ(stick->get_y(), 0);
}

TEST_F(AnalogActions, PadInputsWithoutAPadOrAnAnalogControl) {
  plug();
  frame();
  // Only pad 0 is plugged in, so ID 5 finds nothing. The pair is preset to 0.3, 0.3 to prove that
  // update() clears it to 0, 0, which then satisfies RELEASED on both axes.
  auto missing = rt::New<gx::GxActionInputAnalogGamepad>(ID::LEFT_ANALOG_STICK, S::RELEASED, Mode::BOTH_AXES, 5);
  missing->updateValues(0.3, 0.3);
  missing->update();
  EXPECT_EQ(missing->x, 0);
  EXPECT_EQ(missing->y, 0);
  EXPECT_TRUE(missing->check(nullptr));

  // Unlike a missing pad, ALL makes update() leave the pair alone: the preset 0.3, -0.2 survives
  // and still counts as moving.
  auto all = rt::New<gx::GxActionInputAnalogGamepad>(ID::LEFT_ANALOG_STICK, S::PRESSED, Mode::EITHER_AXIS,
                                                    GxInputDeviceID::ALL);
  all->updateValues(0.3, -0.2);
  all->update();
  EXPECT_EQ(all->x, 0.3);
  EXPECT_EQ(all->y, -0.2);
  EXPECT_TRUE(all->check(nullptr));

  // A button is no analog control: nothing is ever reported.
  auto button = rt::New<gx::GxActionInputAnalogGamepad>(ID::A, S::RELEASED, Mode::EITHER_AXIS, 0);
  os().queueControllerButton(0, 0, true);
  frame();
  button->update();
  EXPECT_EQ(button->x, 0);
  for (int32_t t : {S::PRESSED, S::JUST_PRESSED, S::JUST_RELEASED}) EXPECT_FALSE(button->checkAxis(true, t)) << t;
  EXPECT_TRUE(button->check(nullptr));
}

TEST_F(AnalogActions, MouseMotion) {
  mouseAt(0, 0);
  auto motion = rt::New<gx::GxActionInputAnalogMouseMotion>(S::PRESSED);
  auto inverted = rt::New<gx::GxActionInputAnalogMouseMotion>(S::PRESSED, Mode::EITHER_AXIS, 10, 0.1, false, true);
  auto coarse = rt::New<gx::GxActionInputAnalogMouseMotion>(S::PRESSED, Mode::EITHER_AXIS, 4, 0.3);
  // Sets each binding's starting point to (0, 0). Every binding remembers its own last position,
  // so coarse, which is not updated again until later, still sees the full 20 pixels after the
  // other two have used theirs.
  for (auto* in : {motion.get(), inverted.get(), coarse.get()}) in->update();
  mouseAt(-20, 5);
  motion->update();
  // The default is 10 pixels per unit: -20 / 10 is -2 and 5 / 10 is 0.5.
  EXPECT_EQ(motion->x, -2);
  EXPECT_EQ(motion->y, 0.5);
  inverted->update();
  // The last two constructor arguments are invertY, then invertX, so false, true flips x alone.
  EXPECT_EQ(inverted->x, 2);
  EXPECT_EQ(inverted->y, 0.5);
  EXPECT_TRUE(inverted->invertX);
  EXPECT_FALSE(inverted->invertY);

  mouseAt(-20, 5);
  coarse->update();  // the whole move in one evaluation: 20 / 4 passes
  EXPECT_EQ(coarse->x, -5);
  mouseAt(-21, 5);
  coarse->update();  // one pixel: 0.25 is inside the dead zone
  EXPECT_EQ(coarse->x, 0);
  EXPECT_FALSE(coarse->check(nullptr));

  // The first motion is measured from (0, 0); a unit below 1 is 1.
  mouseAt(50, 0);
  auto first = rt::New<gx::GxActionInputAnalogMouseMotion>(S::JUST_PRESSED);
  first->update();
  EXPECT_EQ(first->x, 5);
  EXPECT_TRUE(first->check(nullptr));
  EXPECT_EQ(rt::New<gx::GxActionInputAnalogMouseMotion>(S::PRESSED, Mode::EITHER_AXIS, 0)->pixelsPerUnit, 1);
}

TEST_F(AnalogActions, MousePositionAndClickAndDrag) {
  mouseAt(100, 50);
  auto position = rt::New<GxActionAnalog>("aim");
  position->addMousePosition(S::JUST_PRESSED);
  // Keeps hold of the binding itself, so its per-axis state can be queried apart from the action's
  // single trigger.
  auto in = rt::Ref<GxActionInputAnalog>(dynamic_cast<GxActionInputAnalog*>(position->inputs->front().get()));
  tick();
  EXPECT_TRUE(position->check());  // the stored pair starts at (0, 0)
  EXPECT_EQ(position->get_x(), 100);
  EXPECT_EQ(position->get_y(), 50);
  tick();
  // For a position binding, moving means that the position changed since the last evaluation, not
  // that it is non-zero. The mouse stays at (100, 50), so this second evaluation counts as just
  // stopped and the third as plain rest.
  EXPECT_FALSE(position->check());
  EXPECT_TRUE(in->checkAxis(true, S::JUST_RELEASED) && in->checkAxis(false, S::JUST_RELEASED));
  tick();
  // Called for its effect: the evaluation moves the binding on from just stopped to at rest.
  position->check();
  EXPECT_TRUE(in->checkAxis(true, S::RELEASED) && !in->checkAxis(true, S::JUST_RELEASED));

  mouseAt(0, 0);
  auto drag = rt::New<gx::GxActionInputAnalogClickAndDragMouseMotion>(-1, S::PRESSED);
  drag->update();
  mouseAt(30, 0);  // moved with the button up: dropped
  drag->update();
  EXPECT_EQ(drag->x, 0);
  EXPECT_FALSE(drag->check(nullptr));
  leftButton(true);
  mouseAt(40, 0);
  drag->update();
  // The dropped move still updated the remembered position, so the drag counts from 30 and not
  // from 0: (40 - 30) / 10 is 1, where a stale start would give 4.
  EXPECT_EQ(drag->x, 1);
  EXPECT_TRUE(drag->check(nullptr));
  // 0 names no button here. The left button is still down and the mouse is at 40, so a binding
  // that accepted it would report 4 and not 0.
  auto badButton = rt::New<gx::GxActionInputAnalogClickAndDragMouseMotion>(0, S::PRESSED);
  badButton->update();
  EXPECT_EQ(badButton->x, 0);
  leftButton(false);
}

TEST_F(AnalogActions, ActionValuesCallbackTextAndDestroy) {
  int calls = 0;
  auto look = rt::New<GxActionAnalog>("look", rt::fn([&](rt::Args a) {
                                        EXPECT_TRUE(rt::arg(a, 0).as<GxActionAnalog>());
                                        ++calls;
                                        return rt::Value();
                                      }));
  // Before the first evaluation the values are null, not 0, and the text shows it.
  EXPECT_EQ(look->toString(), "GxAction(ANALOG) name:look x/y:null,null");
  auto first = base(S::PRESSED), second = base(S::PRESSED);
  look->add(first)->add(second);
  first->updateValues(0.25, 0.75);
  second->updateValues(1, -0.5);
  tick();
  EXPECT_TRUE(look->check());
  // Both bindings are true, and x and y come from the same one as a pair: (1, -0.5), never a mix
  // with (0.25, 0.75).
  EXPECT_EQ(look->get_x(), 1);  // the last added true binding
  EXPECT_EQ(look->get_y(), -0.5);
  EXPECT_EQ(look->toString(), "GxAction(ANALOG) name:look x/y:1,-0.5");

  second->updateValues(0, 0);
  tick();
  EXPECT_TRUE(look->check());
  EXPECT_EQ(look->get_x(), 0.25);  // the only true one now
  first->updateValues(0, 0);
  tick();
  EXPECT_FALSE(look->check());
  EXPECT_EQ(look->get_x(), 0);
  EXPECT_EQ(look->get_y(), 0);

  // update then check in one frame: two callbacks, values gone.
  first->updateValues(0.5, 0.5);
  calls = 0;
  tick();
  // update() evaluates, runs the callback and leaves the values readable. The check() that follows
  // in the same tick still answers true and runs the callback again, but resets x and y, so they
  // have to be read before it.
  look->update();
  EXPECT_EQ(look->get_x(), 0.5);
  EXPECT_TRUE(look->check());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(look->get_x(), 0);
  EXPECT_EQ(look->get_y(), 0);

  auto unnamed = rt::New<GxActionAnalog>(std::nullopt);
  EXPECT_EQ(unnamed->toString(), "GxAction(ANALOG) name: x/y:null,null");
  EXPECT_EQ(unnamed->addGamepad(ID::LEFT_ANALOG_STICK, S::PRESSED), unnamed.get());
  // Looks at the concrete binding to pin the defaults addGamepad() fills in when axis mode and pad
  // are left out.
  auto* pad = dynamic_cast<gx::GxActionInputAnalogGamepad*>(unnamed->inputs->front().get());
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->axis, Mode::EITHER_AXIS);
  EXPECT_EQ(pad->deviceID, GxInputDeviceID::FIRST_ACTIVE);
  EXPECT_EQ(pad->type, gx::GxInputType::ANALOG);

  // destroy() also destroys the added bindings, even though the test still holds a reference to
  // first, and drops the list and the callback. The new tick below makes sure that false is a
  // fresh answer, given without a list, and not an earlier one.
  look->destroy();
  EXPECT_FALSE(look->callback);
  EXPECT_FALSE(look->inputs);
  EXPECT_TRUE(first->destroyed);
  tick();
  EXPECT_FALSE(look->check());
}

}  // namespace
}  // namespace gxtest

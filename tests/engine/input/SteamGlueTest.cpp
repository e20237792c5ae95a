// The inert controller-service glue: the facade's empty answers, the
// digital service input, and attaching service inputs to an action set.
#include <gtest/gtest.h>

#include "engine/input/actions/GxActionAnalog.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionInputAnalogSteam.h"
#include "engine/input/actions/GxActionInputDigitalSteam.h"
#include "engine/input/actions/GxActionSet.h"
#include "engine/input/actions/GxSteamController.h"
#include "engine/input/actions/GxSteamUpdater.h"
#include "runtime/Reflect.h"
#include "tests/engine/input/InputFixture.h"

namespace gxtest {
namespace {

using gx::GxSteamController;
using S = gx::GxInputStatus;

class SteamGlue : public InputTest {
 protected:
  // The controller list is static and outlives a test. Without this reset, the check that it is
  // null before init() would depend on which test ran earlier.
  void TearDown() override {
    GxSteamController::resetStatics();
    InputTest::TearDown();
  }
  rt::Value facade() { return rt::resolveClass("gx.input.actions.GxSteamController"); }
  // Fetches the static function by name as a value and then calls it, so these checks cover the
  // names registered for reflection as well as the answers.
  rt::Value callStatic(std::string_view name, std::vector<rt::Value> args) {
    return rt::call(rt::getStatic(facade(), name), args);
  }
};

TEST_F(SteamGlue, TheFacadeGivesTheEmptyAnswers) {
  EXPECT_EQ(GxSteamController::getFirstActiveHandle(), -1);
  // The answer is -1 whatever the name, null included.
  for (const rt::Value& name : {rt::Value(), rt::Value(""), rt::Value("jump")}) {
    EXPECT_EQ(callStatic("getDigitalActionHandle", {name}).asInt(), -1);
    EXPECT_EQ(callStatic("getAnalogActionHandle", {name}).asInt(), -1);
    EXPECT_EQ(callStatic("getActionSetHandle", {name}).asInt(), -1);
  }
  EXPECT_EQ(rt::getStaticProperty(facade(), "MAX_CONTROLLERS").asInt(), 0);
  EXPECT_EQ(rt::getStaticProperty(facade(), "MAX_ORIGINS").asInt(), 0);
  EXPECT_EQ(rt::getStatic(facade(), "CONTROLLER_CONNECT_POLL_TIME").asNumber(), 0.25);
  EXPECT_EQ(GxSteamController::getCurrentActionSet(3), -1);
  EXPECT_TRUE(GxSteamController::getConnectedControllers().empty());
  EXPECT_TRUE(GxSteamController::getAnalogActionData(0, 0, rt::Value()).isNull());
  EXPECT_TRUE(rt::getStatic(facade(), "onControllerConnect").isNull());

  // Each call must return its own object, so that a caller who changes one result does not alter
  // another's.
  auto a = GxSteamController::getDigitalActionData(0, 0);
  auto b = GxSteamController::getDigitalActionData(0, 0);
  EXPECT_NE(a.get(), b.get());
  EXPECT_FALSE(a->bActive || a->bState || b->bActive || b->bState);

  EXPECT_FALSE(GxSteamController::controllers);
  GxSteamController::init();
  // Holding the first list keeps its memory in use, so the later pointer comparison cannot be
  // fooled by a reused address. The pushed element shows that init() makes a new, empty list.
  rt::Ref<rt::Array> first = GxSteamController::controllers;
  ASSERT_TRUE(first);
  first->push(rt::Value(1));
  GxSteamController::init();
  ASSERT_TRUE(GxSteamController::controllers);
  EXPECT_NE(GxSteamController::controllers.get(), first.get());
  EXPECT_EQ(GxSteamController::controllers->length(), 0);

  auto meta = rt::New<gx::GxSteamControllerMetadata>();
  EXPECT_EQ(meta->handle, -1);
  EXPECT_TRUE(meta->connected && meta->connected->get_released());
  auto updater = rt::New<gx::GxSteamUpdater>();
  updater->update();
  // Neither call moves the timer, which stays at 0.
  updater->reset();
  EXPECT_EQ(updater->controllerTime, 0);
}

// The input starts without a steamInput, so the test attaches a pressed one by name. update() then
// releases it on every call, whatever was pressed before.
TEST_F(SteamGlue, ADigitalServiceInputIsReleasedAfterUpdate) {
  auto in = rt::New<gx::GxActionInputDigitalSteam>(5, S::RELEASED);
  EXPECT_EQ(in->device, gx::GxInputDevice::STEAM_CONTROLLER);
  EXPECT_EQ(in->deviceID, gx::GxInputDeviceID::FIRST_ACTIVE);
  EXPECT_EQ(in->inputID, 5);
  EXPECT_FALSE(in->steamInput);

  auto held = rt::New<gx::GxInput>(0);
  held->press();
  rt::setProperty(rt::Value(in), "steamInput", rt::Value(held));
  in->update();
  EXPECT_TRUE(held->get_released());
  EXPECT_FALSE(in->getSteamControllerData(0));
  // With the input up, only the RELEASED trigger matches, and the stray value 7 gives false like
  // the rest. held->update() moves the input past just released, so that JUST_RELEASED cannot
  // match either.
  for (int32_t trigger : {S::RELEASED, S::PRESSED, S::JUST_PRESSED, S::JUST_RELEASED, 7}) {
    in->trigger = trigger;
    in->update();
    held->update();
    EXPECT_EQ(in->check(nullptr), trigger == S::RELEASED) << trigger;
  }
}

// RELEASED is the trigger that would match if an input were attached, so false here comes from the
// null steamInput alone. update() must not create one.
TEST_F(SteamGlue, WithoutItsInputADigitalServiceInputIsSafeAndFalse) {
  auto in = rt::New<gx::GxActionInputDigitalSteam>(5, S::RELEASED, 2);
  in->update();
  EXPECT_FALSE(in->check(nullptr));
  EXPECT_FALSE(in->steamInput);
  EXPECT_EQ(in->deviceID, 2);
}

TEST_F(SteamGlue, AttachingAddsOneServiceInputPerControllerAndDetachingKeepsIt) {
  auto withHandle = rt::New<gx::GxActionDigital>(std::string("jump"));
  auto without = rt::New<gx::GxActionDigital>(std::string("duck"));
  // The handle decides who takes part: "jump" gets 3 before the attach, while "duck" keeps its
  // default and receives no input.
  rt::setProperty(rt::Value(withHandle), "steamHandle", rt::Value(3));
  auto set = rt::New<gx::GxActionSet>(std::string("play"));
  set->add(withHandle);
  set->add(without);

  set->attachSteamController(7);
  ASSERT_EQ(withHandle->inputs->size(), 1u);
  EXPECT_TRUE(without->inputs->empty());
  // This reference keeps the input alive once detaching has taken it off the list, so its
  // destroyed flag can still be read. The cast pointer below borrows from it.
  rt::Ref<gx::GxActionInput> added = withHandle->inputs->front();
  auto* steam = dynamic_cast<gx::GxActionInputDigitalSteam*>(added.get());
  ASSERT_TRUE(steam);
  EXPECT_EQ(steam->deviceID, 7);
  EXPECT_EQ(steam->inputID, 3);
  EXPECT_EQ(steam->trigger, S::JUST_PRESSED);

  // Controller 7 already has its input, so the list stays at one; controller 8 then adds a second.
  set->attachSteamController(7);
  EXPECT_EQ(withHandle->inputs->size(), 1u);
  set->attachSteamController(8);
  EXPECT_EQ(withHandle->inputs->size(), 2u);

  set->attachSteamController(7, false);
  ASSERT_EQ(withHandle->inputs->size(), 1u);
  // Removal goes by controller: the input for 7 leaves and the one for 8 stays.
  EXPECT_EQ(withHandle->inputs->front()->deviceID, 8);
  EXPECT_FALSE(added->destroyed);
  set->attachSteamController(7, false);  // nothing left to remove
  EXPECT_EQ(withHandle->inputs->size(), 1u);
}

// Unlike the digital input, which defaults to FIRST_ACTIVE, the analog one defaults to ALL devices
// and to either axis.
TEST_F(SteamGlue, TheAnalogServiceInput) {
  auto in = rt::New<gx::GxActionInputAnalogSteam>(5, S::PRESSED);
  EXPECT_EQ(in->device, gx::GxInputDevice::STEAM_CONTROLLER);
  EXPECT_EQ(in->type, gx::GxInputType::ANALOG);
  EXPECT_EQ(in->deviceID, gx::GxInputDeviceID::ALL);
  EXPECT_EQ(in->axis, gx::GxAnalogAxisMode::EITHER_AXIS);
  EXPECT_EQ(in->inputID, 5);
  // The values are set by hand, and update() must leave them alone: x stays 0.5, and with
  // EITHER_AXIS that one axis is enough for the PRESSED trigger.
  in->updateValues(0.5, 0);
  in->update();  // samples nothing
  EXPECT_EQ(in->x, 0.5);
  EXPECT_TRUE(in->check(nullptr));

  // One service input per controller on an analog action with a handle;
  // detaching takes it off alive.
  auto aim = rt::New<gx::GxActionAnalog>(std::string("aim"));
  auto look = rt::New<gx::GxActionAnalog>(std::string("look"));
  rt::setProperty(rt::Value(aim), "steamHandle", rt::Value(6));
  auto set = rt::New<gx::GxActionSet>(std::string("play"));
  set->add(aim);
  set->add(look);
  set->attachSteamController(2);
  ASSERT_EQ(aim->inputs->size(), 1u);
  EXPECT_TRUE(look->inputs->empty());
  rt::Ref<gx::GxActionInput> added = aim->inputs->front();
  auto* steam = dynamic_cast<gx::GxActionInputAnalogSteam*>(added.get());
  ASSERT_TRUE(steam);
  EXPECT_EQ(steam->inputID, 6);
  EXPECT_EQ(steam->deviceID, 2);
  // Attached analog inputs fire while PRESSED, where the digital ones use JUST_PRESSED. The
  // action's handle, 6, becomes the inputID and the controller number, 2, the deviceID.
  EXPECT_EQ(steam->trigger, S::PRESSED);
  EXPECT_EQ(steam->axis, gx::GxAnalogAxisMode::EITHER_AXIS);
  set->attachSteamController(2);
  EXPECT_EQ(aim->inputs->size(), 1u);
  // The list is emptied but the input is not destroyed, so whoever still holds it can go on using
  // it.
  set->attachSteamController(2, false);
  EXPECT_TRUE(aim->inputs->empty());
  EXPECT_FALSE(added->destroyed);
}

}  // namespace
}  // namespace gxtest

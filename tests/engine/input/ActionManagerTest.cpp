// The action-set register (which set each device uses, and the active flags
// it gives), the action manager over it (sets, policies on a state switch,
// pad signals, the end of a manager) and the manager's JSON.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/input/GxKey.h"
#include "engine/input/actions/GxActionAnalog.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionManager.h"
#include "engine/input/actions/GxInputDeviceObject.h"
#include "engine/input/actions/GxSteamController.h"
#include "platform/json/JsonReader.h"
#include "tests/engine/input/GamepadFixture.h"

namespace gxtest {
namespace {

using gx::ActionSetRegister;
using gx::GxActionDigital;
using gx::GxActionManager;
using gx::GxActionSet;
using gx::GxInputDevice;
using gx::ResetPolicy;
using D = gx::GxInputDeviceID;
using Dev = GxInputDevice;

rt::Ref<GxActionSet> named(const char* name) { return rt::New<GxActionSet>(name); }

// The list positions 0 to 3 are the numbers the register stores; the names play no part in the
// checks.
ActionSetRegister::Sets fourSets() { return {named("a"), named("b"), named("c"), named("d")}; }

// One flag per set in list order, so a flag left over from an earlier choice shows up in the
// comparison too.
std::vector<bool> activeFlags(const ActionSetRegister::Sets& sets) {
  std::vector<bool> out;
  for (const auto& s : sets) out.push_back(s->active);
  return out;
}

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void; on malformed
// text the test is marked failed and still goes on with the value the reader gave.
rt::Value parse(const std::string& text) {
  auto r = platform::JsonReader::read(text);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.value;
}

// The names of a list of actions.
std::vector<std::string> names(const rt::Ref<rt::Array>& list) {
  std::vector<std::string> out;
  for (const auto& v : list->items) out.push_back(v.as<gx::GxAction>()->name);
  return out;
}

// Owns the managers a test makes. They listen to the pads and to GxG's preStateSwitch, which are
// shared, so each has to be destroyed at the end and not merely dropped.
class ActionManager : public GamepadTest {
 protected:
  rt::Ref<GxActionManager> manager() {
    made.push_back(rt::New<GxActionManager>());
    return made.back();
  }
  // The managers go first, while the base fixture still stands. A test may have destroyed its
  // manager already, so this relies on destroy() being harmless when repeated.
  void TearDown() override {
    for (auto& m : made) m->destroy();
    made.clear();
    gx::GxSteamController::resetStatics();
    GamepadTest::TearDown();
  }
  // Sends only the signal, with no real change of state. It reaches all live managers, those from
  // earlier rounds of a loop included.
  void stateSwitch() { gx::GxG::signals->preStateSwitch->dispatch0(); }
  // Records (device, id, model) of each dispatch.
  struct Heard {
    std::vector<std::string> calls;
    // The listener keeps a bare this, so nothing may dispatch to it once the Heard has gone out of
    // scope.
    rt::Ref<rt::Function> listener() {
      return rt::fn([this](rt::Args a) {
        calls.push_back(rt::arg(a, 0).toString() + "," + rt::arg(a, 1).toString() + "," + rt::arg(a, 2).toString());
        return rt::Value();
      });
    }
  };
  std::vector<rt::Ref<GxActionManager>> made;
};

TEST_F(ActionManager, RegisterChecksum) {
  struct Case {
    std::optional<std::vector<int32_t>> values;
    int32_t sum;
  };
  // The sums follow Fletcher's scheme: low adds up the values, high adds up the running lows, both
  // modulo 255, and the result is (high << 8) | low. For {1, 2, 3} low runs 1, 3, 6 and high 1, 4,
  // 10, giving 10 * 256 + 6 = 2566. Signs survive: {-5} makes both halves -5, and -1280 | -5 is
  // -5. With INT_MAX, adding 1 wraps to INT_MIN, whose remainder -128 is also what the OR leaves.
  for (const Case& c : {Case{std::vector<int32_t>{-3, 7}, 260}, Case{std::vector<int32_t>{-5}, -5},
                        Case{std::vector<int32_t>{1, INT_MAX}, -128}, Case{std::nullopt, 0},
                        Case{std::vector<int32_t>{1, 2, 3}, 2566}, Case{std::vector<int32_t>{}, 0}})
    EXPECT_EQ(ActionSetRegister::cheapChecksum(c.values), c.sum);
}

TEST_F(ActionManager, RegisterChoicesAndActiveFlags) {
  auto r = rt::New<ActionSetRegister>();
  // A pad's choice sits at its id in gamepadSets, and the list grows on demand with -1, meaning no
  // set, in the gaps: pad 1 gives {-1, 2}, then pad 3 gives {-1, 2, -1, 1}.
  r->activate(2, Dev::GAMEPAD, 1);
  EXPECT_EQ(r->gamepadSets, (std::vector<int32_t>{-1, 2}));

  auto sets = fourSets();
  r->activate(1, Dev::GAMEPAD, 3);
  EXPECT_EQ(r->gamepadSets, (std::vector<int32_t>{-1, 2, -1, 1}));
  // Choosing a set does not touch the flags; they change only when the register is given the list
  // to mark.
  r->markActiveSets(sets);
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{false, true, true, false}));
  r->gamepadAllSet = 0;  // every pad: the per-pad entries are ignored
  r->markActiveSets(sets);
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{true, false, false, false}));

  // NONE takes the set off every pad, whatever doActivate says.
  r->gamepadAllSet = -1;
  r->setActivate(1, Dev::GAMEPAD, D::NONE, true);
  // Only the entry naming set 1 is cleared: pad 3 goes to -1 while pad 1 keeps set 2.
  EXPECT_EQ(r->gamepadSets, (std::vector<int32_t>{-1, 2, -1, -1}));

  // ALL on every device, then cleared by NONE: the service entries stay.
  r->activate(3, Dev::STEAM_CONTROLLER, 2);
  // Choosing for all pads also wipes the per-pad entries to -1 without shortening the list, so an
  // old choice does not return once gamepadAllSet is cleared.
  r->activate(2, Dev::ALL, D::ALL);
  EXPECT_EQ(r->mouseSet, 2);
  EXPECT_EQ(r->keyboardSet, 2);
  EXPECT_EQ(r->gamepadAllSet, 2);
  EXPECT_EQ(r->gamepadSets, (std::vector<int32_t>{-1, -1, -1, -1}));
  r->markActiveSets(sets);
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{false, false, true, true}));  // 3: the service controller
  // The index passed is 0 although the devices name set 2: with device NONE the choices are
  // cleared whatever set they hold.
  r->setActivate(0, Dev::NONE, D::ALL);
  EXPECT_EQ(r->mouseSet, -1);
  EXPECT_EQ(r->keyboardSet, -1);
  EXPECT_EQ(r->gamepadAllSet, -1);
  EXPECT_EQ(r->steamControllerSets, (std::vector<int32_t>{-1, -1, 3}));

  // Devices a set is never chosen for, and indexes outside the list.
  r->activate(0, Dev::MOUSE_WHEEL);
  r->activate(0, Dev::GAMEPAD, -7);
  r->activate(9, Dev::KEYBOARD);
  // Index 9 has no set behind it, so marking passes over it. Set 0 staying inactive shows that the
  // wheel and pad -7 calls chose nothing; set 3 is still held by the service controller.
  r->markActiveSets(sets);
  EXPECT_EQ(activeFlags(sets), (std::vector<bool>{false, false, false, true}));

  r->destroy();
  EXPECT_TRUE(r->gamepadSets.empty());
  EXPECT_TRUE(r->steamControllerSets.empty());
}

TEST_F(ActionManager, RegisterFirstActiveBindsThePadActiveNow) {
  auto r = rt::New<ActionSetRegister>();
  r->activate(0, Dev::GAMEPAD, D::FIRST_ACTIVE);  // no pad at all
  EXPECT_TRUE(r->gamepadSets.empty());
  plug("one");
  const int32_t second = plug("two");
  pads().update();
  r->activate(0, Dev::GAMEPAD, D::FIRST_ACTIVE);  // connected, but no pad has input
  EXPECT_TRUE(r->gamepadSets.empty());
  // The press has to be queued, pumped and taken in by update() before the pad counts as having
  // input, so the activation comes last.
  os().queueControllerButton(second, 0, true);
  pump();
  pads().update();
  // FIRST_ACTIVE is resolved at the moment of the call and stored under the real pad id. The
  // pressed button belongs to the second pad, id 1, hence {-1, 1}.
  r->activate(1, Dev::GAMEPAD, D::FIRST_ACTIVE);
  EXPECT_EQ(r->gamepadSets, (std::vector<int32_t>{-1, 1}));
}

TEST_F(ActionManager, RegisterMovesAServiceControllerOnlyToASetInTheList) {
  auto r = rt::New<ActionSetRegister>();
  auto sets = fourSets();
  auto jump = rt::New<GxActionDigital>("jump");
  jump->steamHandle = 4;
  sets[1]->add(jump);
  // An index past either end or a missing list must leave the actions alone; a move that went
  // through would show as an input on jump.
  r->changeSteamControllerActionSet(2, 9, &sets);
  r->changeSteamControllerActionSet(2, -5, &sets);
  r->changeSteamControllerActionSet(2, 1, nullptr);
  EXPECT_TRUE(jump->inputs->empty());
  // The accepted move binds the set's action to the controller: jump gets one input whose deviceID
  // is the 2 passed in.
  r->changeSteamControllerActionSet(2, 1, &sets);
  ASSERT_EQ(jump->inputs->size(), 1u);
  EXPECT_EQ(jump->inputs->front()->deviceID, 2);
}

TEST_F(ActionManager, DeviceObjectText) {
  // A missing model prints as nothing after the colon, whether passed as nullopt or left out, and
  // a negative id is printed as it is.
  EXPECT_EQ(rt::New<gx::GxInputDeviceObject>(Dev::GAMEPAD, 2, std::nullopt)->toString(),
            "{device:GAMEPAD,id:2,model:}");
  EXPECT_EQ(rt::New<gx::GxInputDeviceObject>(Dev::GAMEPAD, 0, std::string("xinput"))->toString(),
            "{device:GAMEPAD,id:0,model:xinput}");
  EXPECT_EQ(rt::New<gx::GxInputDeviceObject>(Dev::KEYBOARD, -1)->toString(), "{device:KEYBOARD,id:-1,model:}");
}

TEST_F(ActionManager, TheFirstActionMakesTheDefaultSetAndBadIndexesDoNothing) {
  auto m = manager();
  EXPECT_EQ(m->resetOnStateSwitch, ResetPolicy::DEFAULT_SET_ONLY);
  auto a = rt::New<GxActionDigital>("a");
  // With no set in the manager, addAction makes one and chooses it for the mouse, the keyboard and
  // all pads, which is why it is active at once. A set that comes in through addSet is chosen for
  // nothing.
  EXPECT_TRUE(m->addAction(a));
  ASSERT_EQ(m->get_numSets(), 1);
  EXPECT_EQ(m->getSetName(0), "default");
  EXPECT_EQ(m->defaultSet, m->getSet(0));
  EXPECT_EQ(m->register_->mouseSet, 0);
  EXPECT_EQ(m->register_->keyboardSet, 0);
  EXPECT_EQ(m->register_->gamepadAllSet, 0);
  EXPECT_TRUE(m->getSet(0)->active);
  EXPECT_EQ(m->getSet(0)->digitalActions->length(), 1);

  auto menu = named("menu");
  // addSet answers the new index, or -1 for a set already held or a null one, so a set is not
  // listed twice.
  EXPECT_EQ(m->addSet(menu), 1);
  EXPECT_EQ(m->addSet(menu), -1);
  EXPECT_EQ(m->addSet(nullptr), -1);
  EXPECT_FALSE(menu->active);  // no device names it

  auto b = rt::New<GxActionDigital>("b"), c = rt::New<GxActionDigital>("c");
  EXPECT_FALSE(m->addAction(b, 3));
  EXPECT_FALSE(m->addAction(b, -1));
  EXPECT_TRUE(m->addActions({b, c}, 1));
  EXPECT_EQ(names(menu->digitalActions), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(m->addActions({b}, 1));  // already there
  // An empty list counts as success, since no action was refused.
  EXPECT_TRUE(m->addActions({}, 1));
  EXPECT_EQ(m->getSetName(7), "");
  EXPECT_FALSE(m->getSet(-1));
  EXPECT_EQ(m->getSetIndex(std::string("menu")), 1);
  EXPECT_EQ(m->getSetIndex(std::nullopt), -1);
  EXPECT_EQ(m->getSetIndex(std::string("gone")), -1);
  // A failed removal leaves the action intact, inputs included; a successful one ends its life, so
  // the caller must not count on it afterwards.
  EXPECT_FALSE(m->removeAction(b, 5));
  EXPECT_TRUE(b->inputs);
  EXPECT_TRUE(m->removeAction(b, 1));
  EXPECT_FALSE(b->inputs);  // the set destroys it
  EXPECT_FALSE(m->removeSet(named("other")));

  // The keyboard has a single choice, so the id is ignored here even when it is FIRST_ACTIVE and
  // no pad is plugged in.
  m->activateSet(1, Dev::KEYBOARD, D::FIRST_ACTIVE);
  EXPECT_EQ(m->register_->keyboardSet, 1);
  EXPECT_TRUE(menu->active);
  // Called without a device, this clears the choices of the other devices too: the pads named set
  // 0, not 1, and still end at -1, which turns the default set inactive as well.
  m->deactivateSet(1);
  EXPECT_EQ(m->register_->keyboardSet, -1);
  EXPECT_EQ(m->register_->gamepadAllSet, -1);
  EXPECT_FALSE(menu->active);
  EXPECT_FALSE(m->getSet(0)->active);
}

TEST_F(ActionManager, RemovingASetKeepsTheRegistersIndexes) {
  enum class How { RemoveSet, DefaultSetOnly, AllSets, Keep };
  // Each round starts with the default set at 0 and menu at 1, and only the keyboard moved to
  // menu, so a shift of the indexes affects the keyboard differently from the mouse and the pads.
  for (How how : {How::RemoveSet, How::DefaultSetOnly, How::AllSets, How::Keep}) {
    SCOPED_TRACE(int(how));
    auto m = manager();
    auto a = rt::New<GxActionDigital>("a");
    m->addAction(a);
    auto fallback = m->defaultSet;
    auto menu = named("menu");
    ASSERT_EQ(m->addSet(menu), 1);
    m->activateSet(1, Dev::KEYBOARD, D::FIRST_ACTIVE);
    switch (how) {
      case How::RemoveSet: EXPECT_TRUE(m->removeSet(fallback)); break;
      // No policy is set here because DEFAULT_SET_ONLY is what a new manager starts with.
      case How::DefaultSetOnly: stateSwitch(); break;
      case How::AllSets: m->resetOnStateSwitch = ResetPolicy::ALL_SETS, stateSwitch(); break;
      case How::Keep: m->resetOnStateSwitch = ResetPolicy::NONE, stateSwitch(); break;
    }
    if (how == How::Keep) {
      EXPECT_EQ(m->get_numSets(), 2);
      EXPECT_EQ(m->defaultSet, fallback);
      continue;
    }
    EXPECT_FALSE(fallback->digitalActions);  // destroyed
    EXPECT_FALSE(a->inputs);
    // ALL_SETS leaves no set behind, and the next addAction builds a default set just as on a
    // fresh manager.
    if (how == How::AllSets) {
      EXPECT_EQ(m->get_numSets(), 0);
      EXPECT_FALSE(menu->digitalActions);
      EXPECT_FALSE(m->defaultSet);
      EXPECT_TRUE(m->addAction(rt::New<GxActionDigital>("again")));
      EXPECT_EQ(m->getSetName(0), "default");
      EXPECT_TRUE(m->defaultSet);
      continue;
    }
    // menu moved down to 0; the register still names 1 for the keyboard and
    // 0 for the mouse and the pads: menu is theirs now.
    EXPECT_EQ(m->getSet(0), menu);
    EXPECT_EQ(m->register_->keyboardSet, 1);
    EXPECT_EQ(m->register_->mouseSet, 0);
    EXPECT_EQ(m->getSetActivatedForDevice(Dev::MOUSE), menu);
    EXPECT_EQ(m->getSetActivatedForDevice(Dev::GAMEPAD, 3), menu);
    // Index 1 now lies past the end of a list of one, so the lookup gives null.
    EXPECT_FALSE(m->getSetActivatedForDevice(Dev::KEYBOARD));
    EXPECT_TRUE(menu->active);
  }
}

TEST_F(ActionManager, TheSetActivatedForEachDevice) {
  auto m = manager();
  auto s0 = named("s0"), s1 = named("s1"), s2 = named("s2");
  m->addSet(s0), m->addSet(s1), m->addSet(s2);
  // The indexes are written straight into the register. The lookup reads them on each call, so
  // neither activate nor markActiveSets has to run first.
  auto& r = *m->register_;
  r.mouseSet = 1, r.keyboardSet = 2;
  r.gamepadSets = {-1, -1, 1};
  r.steamControllerSets = {2};
  struct Case {
    Dev device;
    int32_t id;
    GxActionSet* expected;
  };
  // Without an all-pads choice the id picks the entry: pad 2 gives set 1, pad 1 holds -1 and pad 9
  // lies past the end, so both give null. The mouse and the keyboard ignore the id.
  const Case withoutAll[] = {
      {Dev::MOUSE, D::ALL, s1.get()},           {Dev::KEYBOARD, 7, s2.get()},
      {Dev::GAMEPAD, 2, s1.get()},              {Dev::GAMEPAD, 1, nullptr},
      {Dev::GAMEPAD, 9, nullptr},               {Dev::GAMEPAD, D::NONE, nullptr},
      {Dev::GAMEPAD, D::ALL, nullptr},          {Dev::GAMEPAD, D::FIRST_ACTIVE, nullptr},
      {Dev::GAMEPAD, -9, nullptr},              {Dev::STEAM_CONTROLLER, 0, s2.get()},
      {Dev::STEAM_CONTROLLER, D::FIRST_ACTIVE, nullptr}, {Dev::STEAM_CONTROLLER, D::NONE, nullptr},
      {Dev::MOUSE_WHEEL, 0, nullptr},           {Dev::ALL, D::ALL, nullptr},
  };
  for (const Case& c : withoutAll)
    EXPECT_EQ(m->getSetActivatedForDevice(c.device, c.id).get(), c.expected) << int(c.device) << " " << c.id;

  r.gamepadAllSet = 0, r.steamControllerAllSet = 1;
  // An all-pads choice wins over the entry, so pad 2 gives s0 although its own entry says 1, and
  // even id -9 is answered, while NONE still gives null. Device ALL with id ALL follows the pads'
  // all-choice, which was unset in the first table and gave null there.
  const Case withAll[] = {
      {Dev::GAMEPAD, 2, s0.get()},          {Dev::GAMEPAD, D::ALL, s0.get()},
      {Dev::GAMEPAD, D::NONE, nullptr},     {Dev::GAMEPAD, -9, s0.get()},
      {Dev::STEAM_CONTROLLER, 0, s1.get()}, {Dev::STEAM_CONTROLLER, D::ALL, s1.get()},
      {Dev::ALL, D::ALL, s0.get()},         {Dev::ALL, 0, nullptr},
  };
  for (const Case& c : withAll)
    EXPECT_EQ(m->getSetActivatedForDevice(c.device, c.id).get(), c.expected) << int(c.device) << " " << c.id;

  // FIRST_ACTIVE reads the entry of the pad that has input now.
  r.gamepadAllSet = -1;
  plug("one"), plug("two");
  const int32_t third = plug("three");
  os().queueControllerButton(third, 0, true);
  pump();
  pads().update();
  // The third pad plugged in has id 2, and entry 2 holds set 1.
  EXPECT_EQ(m->getSetActivatedForDevice(Dev::GAMEPAD, D::FIRST_ACTIVE), s1);
}

TEST_F(ActionManager, PadSignalsAndUpdates) {
  auto m = manager();
  Heard connected, disconnected;
  m->deviceConnected->add(connected.listener());
  m->deviceDisconnected->add(disconnected.listener());
  const int32_t pro = plug("Nintendo Switch Pro Controller");
  const int32_t xinput = plug("XInput Controller");
  // Connections are reported even with no set in the manager, whereas a disconnection is reported
  // only for a pad that has a set, as the two unplug calls show.
  EXPECT_EQ(connected.calls, (std::vector<std::string>{"GAMEPAD,0,switch_pro", "GAMEPAD,1,xinput"}));
  unplug(pro);  // no set for pad 0
  EXPECT_TRUE(disconnected.calls.empty());

  int calls = 0;
  auto idle = rt::New<GxActionDigital>("idle", rt::fn([&](rt::Args) {
                                         ++calls;
                                         return rt::Value();
                                       }));
  // X is never pressed here, so RELEASED holds at each evaluation and calls counts the
  // evaluations.
  idle->addKey(gx::GxKey::X, gx::GxInputStatus::RELEASED);
  auto pad1 = named("pad1");
  pad1->add(idle);
  m->addSet(pad1);
  // An action is evaluated only once ticks has moved on. The second update() shares this tick and
  // still fires, because the inactive set left the action unevaluated.
  game->ticks += 16;
  m->update();
  EXPECT_EQ(calls, 0);  // inactive: not updated
  m->activateSet(0, Dev::GAMEPAD, 1);
  m->update();
  EXPECT_EQ(calls, 1);
  unplug(xinput);
  EXPECT_EQ(disconnected.calls, (std::vector<std::string>{"GAMEPAD,1,xinput"}));
}

TEST_F(ActionManager, ADestroyedManagerTouchesNothing) {
  auto m = manager();
  Heard connected;
  m->deviceConnected->add(connected.listener());
  m->addAction(rt::New<GxActionDigital>("a"));
  auto kept = named("kept");
  m->addSet(kept);
  m->destroy();
  EXPECT_TRUE(m->sets.empty());
  EXPECT_FALSE(m->register_);
  EXPECT_FALSE(kept->digitalActions);  // destroyed with the manager
  // Had the manager stayed subscribed, the plug would be heard and the state switch would run its
  // reset policy on a register that is gone.
  plug();
  stateSwitch();
  EXPECT_TRUE(connected.calls.empty());
  // With the register gone the calls have to answer harmlessly: -1 or false for adding, null for a
  // lookup, 0 for JSON, and no effect for the rest.
  EXPECT_EQ(m->addSet(named("late")), -1);
  EXPECT_FALSE(m->addAction(rt::New<GxActionDigital>("late")));
  EXPECT_FALSE(m->getSetActivatedForDevice(Dev::MOUSE));
  EXPECT_EQ(m->initFromJson(parse(R"({"actionSets": [{"name": "x"}]})")), 0);
  m->activateSet(0, Dev::ALL, D::ALL);
  m->deactivateSet(0);
  m->update();
  m->onSteamConnected(0);
  m->onSteamDisconnected(0);
  m->destroy();
  EXPECT_TRUE(m->sets.empty());
}

TEST_F(ActionManager, ExportText) {
  auto m = manager();
  EXPECT_EQ(m->exportToJson(), "{\n\t\"actionSets\": []\n}");
  // This local hides the fixture's game for the rest of the test.
  auto game = named("game");
  game->add(rt::New<GxActionDigital>("jump"));
  game->add(rt::New<GxActionDigital>("duck"));
  game->add(rt::New<gx::GxActionAnalog>("aim"));
  m->addSet(game);
  // The comparison is exact, so it pins the tab indents and the member order, analog before
  // digital. Actions are written by name alone; callbacks, inputs and the active flag are not
  // kept.
  const char* expected =
      "{\n"
      "\t\"actionSets\": [\n"
      "\t\t{\n"
      "\t\t\t\"name\": \"game\",\n"
      "\t\t\t\"analogActions\": [\n"
      "\t\t\t\t\"aim\"\n"
      "\t\t\t],\n"
      "\t\t\t\"digitalActions\": [\n"
      "\t\t\t\t\"jump\",\n"
      "\t\t\t\t\"duck\"\n"
      "\t\t\t]\n"
      "\t\t}\n"
      "\t]\n"
      "}";
  EXPECT_EQ(m->exportToJson(), expected);

  // Read back on a fresh manager: the same names, the sets inactive, and a
  // second read adds a second set.
  auto back = manager();
  // The result is the number of sets added, not held: the second read gives 1 again while
  // get_numSets() rises to 2, as two sets may share a name.
  EXPECT_EQ(back->initFromJson(parse(m->exportToJson())), 1);
  ASSERT_EQ(back->get_numSets(), 1);
  auto read = back->getSet(0);
  EXPECT_EQ(read->name, "game");
  EXPECT_EQ(names(read->digitalActions), (std::vector<std::string>{"jump", "duck"}));
  EXPECT_EQ(names(read->analogActions), (std::vector<std::string>{"aim"}));
  EXPECT_FALSE(read->active);
  EXPECT_EQ(back->exportToJson(), expected);
  EXPECT_EQ(back->initFromJson(parse(m->exportToJson())), 1);
  EXPECT_EQ(back->get_numSets(), 2);
  EXPECT_NE(back->getSet(0), back->getSet(1));
}

TEST_F(ActionManager, SetsFromJsonAndMalformedShapes) {
  auto digitalCb = rt::fn([](rt::Args) { return rt::Value(); });
  auto analogCb = rt::fn([](rt::Args) { return rt::Value(); });
  auto set = GxActionSet::fromJson(parse(R"({"name": "menu", "digitalActions": [3, null, "x"], "analogActions": ["aim"]})"),
                                   digitalCb, analogCb);
  ASSERT_TRUE(set);
  // A set read on its own starts active, unlike one added to a manager where no device names it.
  EXPECT_TRUE(set->active);
  // Items become names through their text form, so 3 gives "3" and null gives an empty name
  // instead of being dropped.
  EXPECT_EQ(names(set->digitalActions), (std::vector<std::string>{"3", "", "x"}));
  auto* first = set->digitalActions->items[0].as<GxActionDigital>();
  EXPECT_EQ(first->callback, digitalCb);
  EXPECT_TRUE(first->inputs->empty());
  EXPECT_EQ(set->analogActions->items[0].as<gx::GxActionAnalog>()->callback, analogCb);
  // A set needs a name: a missing or null one gives no set at all, while a number is taken as its
  // text.
  EXPECT_FALSE(GxActionSet::fromJson(parse(R"({"digitalActions": ["accept"]})")));
  EXPECT_FALSE(GxActionSet::fromJson(rt::Value()));
  EXPECT_FALSE(GxActionSet::fromJson(parse(R"({"name": null})")));
  EXPECT_EQ(GxActionSet::fromJson(parse(R"({"name": 7})"))->name, "7");

  auto m = manager();
  // Of five entries two are usable; the nameless object, the null and the 4 are skipped without
  // ending the read, so c lands at index 1.
  EXPECT_EQ(m->initFromJson(parse(R"({"actionSets": [{"name": "a"}, {"digitalActions": ["b"]}, null, 4, {"name": "c"}]})")),
            2);
  EXPECT_EQ(m->getSetName(0), "a");
  EXPECT_EQ(m->getSetName(1), "c");
  for (const char* text : {"null", "1", "[]", R"({"actionSets": 5})", R"({"actionSets": {"name": "x"}})",
                           R"({"other": []})", R"({"actionSets": null})"})
    EXPECT_EQ(m->initFromJson(parse(text)), 0) << text;
  // Members of another type than the form's count as absent.
  EXPECT_EQ(m->initFromJson(parse(R"({"actionSets": [{"name": "d", "digitalActions": "jump", "analogActions": 3}]})")),
            1);
  // The index is 2 because a and c are already held and the malformed texts added nothing.
  EXPECT_EQ(m->getSet(2)->digitalActions->length(), 0);
  EXPECT_EQ(m->getSet(2)->analogActions->length(), 0);
}

}  // namespace
}  // namespace gxtest

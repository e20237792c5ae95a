// One player's controls: the bindings a save gives, what the properties
// answer frame by frame, the pad and device operations, shared bindings and
// the display names.
#include "ControlsFixture.h"
#include "engine/input/actions/GxActionInput.h"
#include "runtime/Error.h"
#include "tests/game/data/access/ControlsAccess.h"

using gametest::ControlsAccess;

namespace gametest {
namespace {

using game::Control;
using game::Controls;
using game::Device;
using game::KeyboardScheme;
using V = std::vector<std::string>;

// A lane takes its pad button first, then the key named in the save, then a fixed key. For up that
// is button 11, W as code 87, and 38. The press and release forms carry the same inputs as the
// held form and differ in when they answer true.
TEST_F(ControlsTest, AnEmptySaveGivesPadZeroFirstThenTheKeys) {
  auto c = rt::New<Controls>("player0");
  EXPECT_EQ(bindings(*ControlsAccess::_up(*c)), (V{"G0:11", "K87", "K38"}));
  EXPECT_EQ(bindings(*ControlsAccess::_upP(*c)), (V{"G0:11", "K87", "K38"}));
  EXPECT_EQ(bindings(*ControlsAccess::_downR(*c)), (V{"G0:12", "K83", "K40"}));
  EXPECT_EQ(bindings(*ControlsAccess::_left(*c)), (V{"G0:13", "K65", "K37"}));
  EXPECT_EQ(bindings(*ControlsAccess::_right(*c)), (V{"G0:14", "K68", "K39"}));
  EXPECT_EQ(bindings(*ControlsAccess::_accept(*c)), (V{"G0:0", "K90", "K32", "K13"}));
  EXPECT_EQ(bindings(*ControlsAccess::_back(*c)), (V{"G0:1", "K8", "K27"}));
  EXPECT_EQ(bindings(*ControlsAccess::_pause(*c)), (V{"G0:7", "K80", "K13", "K27"}));
  // The starting layout gives reset no pad button; addDefaultGamepad() is what adds one.
  EXPECT_EQ(bindings(*ControlsAccess::_reset(*c)), (V{"K82"}));
  EXPECT_TRUE(bindings(*ControlsAccess::_cheat(*c)).empty());
  // The save held no names, so these were written while the set was built.
  EXPECT_EQ(savedNames(), (V{"W", "S", "A", "D", "R", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT"}));
  // Four lanes in held, press and release forms make 12, and accept, back, pause, reset and cheat
  // bring it to 17. The held forms take indexes 0 to 3, so index 4 is the first press form.
  ASSERT_EQ(c->digitalActions->length(), 17);
  EXPECT_EQ(c->digitalActions->get(4).as<gx::GxAction>()->name, "up-press");
  EXPECT_EQ(ControlsAccess::byName(*c)->get("cheat").as<gx::GxAction>(), ControlsAccess::_cheat(*c).get());
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*c), (std::vector<int32_t>{0}));
  // The first binding names the action, here pad button 0.
  EXPECT_EQ(c->getDialogueName(*ControlsAccess::_accept(*c)), "(A)");
}

// A saved name is matched without regard to case, so j gives code 74. An unknown name falls back
// to the lane's default only while no other lane uses that key. The save is read on loading, so
// each change needs loadKeyBinds() before the bindings show it.
TEST_F(ControlsTest, SavedNamesAreUpperCasedAndUnknownOnesPlayTheirDefault) {
  setSetting("upBind", rt::Value("j"));
  auto c = rt::New<Controls>("player0");
  EXPECT_EQ(bindings(*ControlsAccess::_up(*c)), (V{"G0:11", "K74", "K38"}));
  setSetting("upBind", rt::Value("NOPE"));
  c->loadKeyBinds();
  EXPECT_EQ(bindings(*ControlsAccess::_up(*c)), (V{"G0:11", "K87", "K38"}));  // W
  EXPECT_EQ(bindSave().get("upBind").toString(), "NOPE");  // the save stays as it was
  // With W on another lane, the unknown name binds nothing and never fires.
  setSetting("downBind", rt::Value("W"));
  c->loadKeyBinds();
  // The saved key keeps its place in the list with -1 as its code, and the pad button and the
  // fixed key stay bound around it.
  EXPECT_EQ(bindings(*ControlsAccess::_up(*c)), (V{"G0:11", "K-1", "K38"}));
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_FALSE(c->get_UP());
    EXPECT_FALSE(c->get_UP_R());
  }
}

// Code 13 is bound to accept and pause, code 27 to back and pause, so each key answers for two
// commands. In the second frame pause is true again through the other key.
TEST_F(ControlsTest, EnterAndEscapeFireTwoCommandsAndCheatNever) {
  auto c = rt::New<Controls>("player0");
  key(true, Key::ENTER);
  frame();
  EXPECT_TRUE(c->get_ACCEPT());
  EXPECT_TRUE(c->get_PAUSE());
  EXPECT_FALSE(c->get_BACK());
  EXPECT_FALSE(c->get_CHEAT());
  key(false, Key::ENTER);
  key(true, Key::ESCAPE);
  frame();
  EXPECT_TRUE(c->get_BACK());
  EXPECT_TRUE(c->get_PAUSE());
  EXPECT_FALSE(c->get_ACCEPT());
  EXPECT_FALSE(c->get_CHEAT());
  EXPECT_TRUE(c->checkByName("pause"));
  // An unknown name answers false instead of raising.
  EXPECT_FALSE(c->checkByName("no such action"));
}

// The key goes down before frame 0 and up before frame 3. Held is true for frames 0 to 2, press
// for frame 0 alone and release for frame 3 alone. Frame 4 shows that the release does not repeat.
TEST_F(ControlsTest, AHeldKeyFrameByFrame) {
  auto c = rt::New<Controls>("player0");
  struct Row {
    bool held, pressed, released;
  };
  const Row rows[] = {{true, true, false}, {true, false, false}, {true, false, false}, {false, false, true},
                      {false, false, false}};
  key(true, Key::W);
  for (int f = 0; f < 5; ++f) {
    if (f == 3) key(false, Key::W);
    frame();
    EXPECT_EQ(c->get_UP(), rows[f].held) << f;
    EXPECT_EQ(c->get_UP_P(), rows[f].pressed) << f;
    EXPECT_EQ(c->get_UP_R(), rows[f].released) << f;
  }
}

TEST_F(ControlsTest, TwoReadsInOneTickAgree) {
  auto c = rt::New<Controls>("player0");
  key(true, Key::Z);
  frame();
  EXPECT_TRUE(c->get_ACCEPT());
  key(false, Key::Z);
  // frame() would also move the tick, so the step is called alone. The first read stored its
  // answer for this tick, and the next read gets that answer although Z is already up.
  game->step();  // the key state changes within the same tick
  EXPECT_TRUE(c->get_ACCEPT());
  // A new tick makes the action ask its inputs again.
  game->ticks += 16;
  EXPECT_FALSE(c->get_ACCEPT());
}

// A reload has to drop the old bindings before it adds new ones, or each call would lengthen the
// lists. Pad 1 is added first so that the reload has something extra to clear.
TEST_F(ControlsTest, ReloadingTwiceEqualsOnce) {
  auto c = rt::New<Controls>("player0");
  c->addDefaultGamepad(1);
  c->loadKeyBinds();
  std::vector<V> once;
  for (const rt::Value& v : c->digitalActions->items) once.push_back(bindings(*v.as<gx::GxAction>()));
  c->loadKeyBinds();
  std::vector<V> twice;
  for (const rt::Value& v : c->digitalActions->items) twice.push_back(bindings(*v.as<gx::GxAction>()));
  EXPECT_EQ(once, twice);
  EXPECT_EQ(bindings(*ControlsAccess::_reset(*c)), (V{"K82"}));  // pad 1's layout went with the reload
}

TEST_F(ControlsTest, PadsAddedAndRemoved) {
  auto c = rt::New<Controls>("player0");
  const Controls::GamepadMap map{{Control::ACCEPT, {3}}};
  // Adding a pad appends its bindings and notes its id each time, without looking for duplicates.
  // Button 3 therefore goes after the four inputs accept already had, and id 0 will be listed
  // twice after the next call.
  c->addGamepad(0, &map);
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*c), (std::vector<int32_t>{0}));
  EXPECT_EQ(bindings(*ControlsAccess::_accept(*c)), (V{"G0:0", "K90", "K32", "K13", "G0:3"}));
  c->addDefaultGamepad(0);
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*c), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(bindings(*ControlsAccess::_reset(*c)), (V{"K82", "G0:3"}));
  // Button 12 is there twice, once from the starting layout and once from the one just added.
  EXPECT_EQ(bindings(*ControlsAccess::_downP(*c)), (V{"G0:12", "K83", "K40", "G0:12", "G0:36"}));
  c->addGamepad(2, nullptr);  // no map: the id alone
  c->addGamepadLiteral(2, nullptr);
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*c), (std::vector<int32_t>{0, 0, 2, 2}));
  // Without an id the pad bindings go, but the list of ids keeps its four entries.
  c->removeGamepad();
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*c), (std::vector<int32_t>{0, 0, 2, 2}));
  for (const rt::Value& v : c->digitalActions->items)
    for (const auto& b : bindings(*v.as<gx::GxAction>())) EXPECT_EQ(b[0], 'K') << b;
  // With an id one matching entry goes, so one of the two 2s is left.
  c->removeGamepad(2);
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*c), (std::vector<int32_t>{0, 0, 2}));
  c->removeKeyboard();
  // The pad buttons went earlier, so taking the keys leaves the lane empty.
  EXPECT_TRUE(bindings(*ControlsAccess::_up(*c)).empty());
}

TEST_F(ControlsTest, ReplaceBindingSwapsOneKey) {
  auto c = rt::New<Controls>("player0");
  c->replaceBinding(Control::UP, Device::keys(), Key::I, Key::W);
  EXPECT_EQ(bindings(*ControlsAccess::_up(*c)), (V{"G0:11", "K38", "K73"}));
  EXPECT_EQ(bindings(*ControlsAccess::_upR(*c)), (V{"G0:11", "K38", "K73"}));
  // Adding and removing the same key leaves the lane as it was, with no second 73.
  c->replaceBinding(Control::UP, Device::keys(), Key::I, Key::I);
  EXPECT_EQ(bindings(*ControlsAccess::_up(*c)), (V{"G0:11", "K38", "K73"}));
  // With a pad as the device, 37 and 13 are buttons, so the key that also has code 37 stays.
  c->replaceBinding(Control::LEFT, Device::gamepad(0), 37, 13);
  EXPECT_EQ(bindings(*ControlsAccess::_left(*c)), (V{"K65", "K37", "G0:37"}));
  // With nothing to add this is a plain removal, and reset had only that key.
  c->replaceBinding(Control::RESET, Device::keys(), std::nullopt, Key::R);
  EXPECT_TRUE(bindings(*ControlsAccess::_reset(*c)).empty());
}

TEST_F(ControlsTest, InputsForADevice) {
  auto c = rt::New<Controls>("player0");
  auto ids = [](const rt::Ref<rt::Array>& a) {
    std::vector<int32_t> out;
    for (const rt::Value& v : a->items) out.push_back(v.asInt());
    return out;
  };
  // Pause holds G0:7, K80, K13 and K27. The device picks which of them are returned, as bare ids
  // in binding order.
  EXPECT_EQ(ids(c->getInputsFor(Control::PAUSE, Device::keys())), (std::vector<int32_t>{80, 13, 27}));
  EXPECT_EQ(ids(c->getInputsFor(Control::PAUSE, Device::gamepad(0))), (std::vector<int32_t>{7}));
  auto list = rt::newArray({rt::Value(99)});
  // Pad 1 has no input on up, so the answer is just the 99 that was in the list handed in.
  EXPECT_EQ(ids(c->getInputsFor(Control::UP, Device::gamepad(1), list)), (std::vector<int32_t>{99}));
  // By name, the device is an enumeration value.
  const rt::Value args[] = {rt::Value(int32_t(Control::UP)), Device::gamepad(0).toValue(), rt::Value()};
  // The null third argument stands for no starting list, so the answer holds just button 11.
  rt::Value byName = rt::callMethod(rt::Value(c), "getInputsFor", args);
  EXPECT_EQ(ids(rt::Ref<rt::Array>(byName.as<rt::Array>())), (std::vector<int32_t>{11}));
}

TEST_F(ControlsTest, CopiedBindingsAreSharedAndSurviveARemoval) {
  auto one = rt::New<Controls>("player0");
  auto two = rt::New<Controls>("player1");
  // Both sets start with their own pad 0 and keys. The second is stripped so that what it holds
  // later can only come from a copy.
  two->removeKeyboard();
  two->removeGamepad();
  two->copyFrom(nullptr, std::nullopt);  // nothing to copy
  EXPECT_TRUE(bindings(*ControlsAccess::_up(*two)).empty());

  one->addDefaultGamepad(1);
  two->copyFrom(one.get(), Device::gamepad(1));
  EXPECT_EQ(bindings(*ControlsAccess::_up(*two)), (V{"G1:11", "G1:34"}));
  // Id 0 comes from the second set's own construction and outlives its bindings; the copy appends
  // 1.
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*two), (std::vector<int32_t>{0, 1}));
  two->copyFrom(one.get(), Device::keys());
  EXPECT_EQ(bindings(*ControlsAccess::_up(*two)), (V{"G1:11", "G1:34", "K87", "K38"}));
  // One object, two sets.
  EXPECT_EQ((*ControlsAccess::_up(*two)->inputs)[2].get(), (*ControlsAccess::_up(*one)->inputs)[1].get());

  // Removing from one set leaves the other's binding whole and firing.
  one->removeKeyboard();
  key(true, Key::W);
  frame();
  EXPECT_FALSE(one->get_UP());
  EXPECT_TRUE(two->get_UP());
  // Index 2 is the W binding, which must not be destroyed while a set still holds it.
  EXPECT_FALSE((*ControlsAccess::_up(*two)->inputs)[2]->destroyed);

  auto three = rt::New<Controls>("player2");
  // The first set has lost its keys, so it gives G0:11, G1:11 and G1:34. G0:11 then shows twice,
  // as the third set's own object and as the shared one, while id 0 is listed once.
  three->copyFrom(one.get(), std::nullopt);  // shares what is there, nothing twice
  EXPECT_EQ(bindings(*ControlsAccess::_up(*three)), (V{"G0:11", "K87", "K38", "G0:11", "G1:11", "G1:34"}));
  EXPECT_EQ(ControlsAccess::gamepadsAdded(*three), (std::vector<int32_t>{0, 1}));
}

TEST_F(ControlsTest, MergingSchemes) {
  auto c = rt::New<Controls>("player0", KeyboardScheme::solo());
  EXPECT_EQ(ControlsAccess::keyboardScheme(*c), KeyboardScheme::none());  // the argument is not kept
  struct Step {
    KeyboardScheme merged, after;
  };
  // Merging none changes nothing, and a set at none takes what it is given. Solo merged into duo
  // makes custom, and custom stays custom.
  for (const Step& s : {Step{KeyboardScheme::none(), KeyboardScheme::none()},
                        Step{KeyboardScheme::duo(true), KeyboardScheme::duo(true)},
                        Step{KeyboardScheme::none(), KeyboardScheme::duo(true)},
                        Step{KeyboardScheme::solo(), KeyboardScheme::custom()},
                        Step{KeyboardScheme::solo(), KeyboardScheme::custom()}}) {
    c->mergeKeyboardScheme(s.merged);
    EXPECT_EQ(ControlsAccess::keyboardScheme(*c), s.after);
  }
  // The flag of duo counts in the comparison, so it also has to survive the trip through a runtime
  // value.
  EXPECT_FALSE(KeyboardScheme::duo(true) == KeyboardScheme::duo(false));
  EXPECT_EQ(KeyboardScheme::fromValue(KeyboardScheme::duo(false).toValue()), KeyboardScheme::duo(false));
  EXPECT_EQ(Device::fromValue(Device::gamepad(3).toValue()), Device::gamepad(3));
  EXPECT_EQ(Device::keys().toValue(), Device::keys().toValue());  // the shared member
  // Text with a member's name is not the member itself, so no device comes back.
  EXPECT_FALSE(Device::fromValue(rt::Value("Keys")));
}

// A binding for a device that is neither keyboard nor pad, used to reach the error in
// getDialogueName().
class TouchBinding : public gx::GxActionInputDigital {
  GX_CLASS(TouchBinding, gx::GxActionInputDigital)
 public:
  void construct() { GxActionInputDigital::construct(gx::GxInputDevice::MOUSE, -1, gx::GxInputStatus::JUST_PRESSED); }
};
GX_DEFINE_CLASS(TouchBinding, "test.TouchBinding") {}

// The first binding alone gives the name: a key in square brackets, a pad button in round ones. Up
// therefore shows its pad button although two keys follow it, and an action without bindings gives
// an empty text.
TEST_F(ControlsTest, DialogueNames) {
  setSetting("killBind", rt::Value("T"));
  auto c = rt::New<Controls>("player0");
  EXPECT_EQ(c->getDialogueName(*ControlsAccess::_reset(*c)), "[T]");
  EXPECT_EQ(c->getDialogueName(*ControlsAccess::_up(*c)), "(DPAD_UP)");
  EXPECT_EQ(c->getDialogueName(*ControlsAccess::_cheat(*c)), "");
  // The token is the action's name, and an unknown one gives an empty text.
  EXPECT_EQ(c->getDialogueNameFromToken("reset"), "[T]");
  EXPECT_EQ(c->getDialogueNameFromToken("back"), "(B)");
  EXPECT_EQ(c->getDialogueNameFromToken("nothing"), "");
  setSetting("killBind", rt::Value("NOPE"));
  c->loadKeyBinds();
  // The kill name does not fall back to R as a lane's name would to its default. The binding's key
  // has no name, which prints as null.
  EXPECT_EQ(c->getDialogueName(*ControlsAccess::_reset(*c)), "[null]");
  // This action belongs to no set. Its one binding is from the mouse, so asking for its name has
  // to raise.
  auto mouse = rt::New<gx::GxActionDigital>(std::string("click"));
  mouse->add(rt::New<TouchBinding>());
  try {
    (void)c->getDialogueName(*mouse);
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.value().toString(), "unhandled device: MOUSE");
  }
}

TEST_F(ControlsTest, TheActionsAnswerByName) {
  auto c = rt::New<Controls>("player0");
  key(true, Key::P);
  frame();
  EXPECT_TRUE(rt::getProperty(rt::Value(c), "PAUSE").asBool());
  EXPECT_FALSE(rt::getProperty(rt::Value(c), "UP").asBool());
  // A control is passed to a call by name as its index, so its place in the enumeration matters.
  EXPECT_EQ(rt::resolveEnum("game.data.Control")->find("CHEAT").as<rt::EnumValue>()->index(), 8);
  EXPECT_EQ(rt::resolveEnum("game.data.Device")->names(), (V{"Keys", "Gamepad"}));
  EXPECT_EQ(rt::resolveEnum("game.data.KeyboardScheme")->names(), (V{"Solo", "Duo", "None", "Custom"}));
}

// The seventeen action fields and getDialogueName by name: each field is
// its action, a field written by name is the one its property asks, and a
// field written null answers false (and binds nothing) instead of failing.
TEST_F(ControlsTest, TheActionFieldsAndDialogueNamesAnswerByName) {
  auto c = rt::New<Controls>("player0");
  const rt::Value set(c);
  const std::pair<const char*, const char*> fields[] = {
      {"_up", "up"},           {"_left", "left"},           {"_right", "right"},
      {"_down", "down"},       {"_upP", "up-press"},        {"_leftP", "left-press"},
      {"_rightP", "right-press"}, {"_downP", "down-press"},  {"_upR", "up-release"},
      {"_leftR", "left-release"}, {"_rightR", "right-release"}, {"_downR", "down-release"},
      {"_accept", "accept"},   {"_back", "back"},           {"_pause", "pause"},
      {"_reset", "reset"},     {"_cheat", "cheat"},
  };
  for (const auto& [field, action] : fields) {
    SCOPED_TRACE(field);
    auto* a = rt::field(set, field).as<gx::GxActionDigital>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, action);
    // The field and the name table must hold the very same object, or a key bound through one
    // would not be seen through the other.
    EXPECT_EQ(rt::Value(a), ControlsAccess::byName(*c)->get(action));
  }
  auto dialogueName = [&](const rt::Value& action) {
    const rt::Value args[] = {action};
    return rt::callMethod(set, "getDialogueName", args).toString();
  };
  EXPECT_EQ(dialogueName(rt::field(set, "_accept")), "(A)");
  EXPECT_EQ(dialogueName(rt::field(set, "_reset")), "[R]");
  EXPECT_EQ(dialogueName(rt::field(set, "_cheat")), "");
  // A null action is named like one without bindings.
  EXPECT_EQ(dialogueName(rt::Value()), "");

  // PAUSE asks the action written in its field: the pad's start button is
  // not bound to it, P is.
  auto pause = rt::New<gx::GxActionDigital>(std::string("other pause"));
  pause->addKey(Key::P, S::JUST_PRESSED);
  rt::setField(set, "_pause", rt::Value(pause));
  rt::setField(set, "_accept", rt::Value());
  EXPECT_EQ(ControlsAccess::_pause(*c), pause);
  key(true, Key::P);
  // ENTER would fire accept through its old action; with the field null the property has nothing
  // to ask.
  key(true, Key::ENTER);
  frame();
  EXPECT_TRUE(rt::getProperty(set, "PAUSE").asBool());
  EXPECT_FALSE(rt::getProperty(set, "ACCEPT").asBool());
  // Binding and reloading have to pass over the null field: neither may fail or put an action
  // back.
  c->bindKeys(Control::ACCEPT, {Key::Z});
  c->loadKeyBinds();
  EXPECT_FALSE(ControlsAccess::_accept(*c));
}

}  // namespace
}  // namespace gametest

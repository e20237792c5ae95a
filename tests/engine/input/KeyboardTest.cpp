#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cmath>

#include "InputFixture.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyList.h"
#include "engine/input/GxKeyboard.h"
#include "platform/display/KeyTranslation.h"
#include "tests/engine/input/access/GxKeyboardAccess.h"

using gx::GxG;
using gx::GxKey;
using gxtest::KeyboardAccess;
using S = gx::GxInputStatus;

namespace gxtest {
namespace {

class KeyboardTest : public InputTest {
 protected:
  gx::GxKeyboard& keys() { return *GxG::keys; }
  bool is(int32_t code, int32_t status) { return keys().checkStatus(code, status); }
};

// A tap that goes down and up between two steps is not lost: the next step
// sees it pressed (the menus' "just pressed"), the one after released.
TEST_F(KeyboardTest, ATapBetweenTwoStepsIsPressedInTheNextStepAndReleasedInTheOneAfter) {
  down(GxKey::A);
  up(GxKey::A);
  EXPECT_TRUE(is(GxKey::A, S::JUST_PRESSED));  // listeners after the keyboard see it down
  step();
  EXPECT_TRUE(is(GxKey::A, S::JUST_PRESSED));
  EXPECT_EQ(keys().firstJustPressed(), GxKey::A);  // what the key binding menu reads
  ASSERT_EQ(keys().getIsDown().size(), 1u);
  step();
  EXPECT_TRUE(is(GxKey::A, S::JUST_RELEASED));
  EXPECT_FALSE(is(GxKey::A, S::PRESSED));
  step();
  EXPECT_TRUE(is(GxKey::A, S::RELEASED));
  EXPECT_FALSE(is(GxKey::A, S::JUST_RELEASED));

  // Tapped twice in one gap, or tapped and held: one press, still down.
  down(GxKey::B), up(GxKey::B), down(GxKey::B);
  step();
  EXPECT_TRUE(is(GxKey::B, S::JUST_PRESSED));
  step();
  EXPECT_TRUE(is(GxKey::B, S::PRESSED));
  up(GxKey::B);
  step();
  EXPECT_TRUE(is(GxKey::B, S::JUST_RELEASED));

  // A tap seen by one step and pressed again before the next: a new press.
  down(GxKey::C), up(GxKey::C);
  step();
  down(GxKey::C);
  step();
  EXPECT_TRUE(is(GxKey::C, S::JUST_PRESSED));
  step();
  EXPECT_TRUE(is(GxKey::C, S::PRESSED));

  // A reset before the tap was seen releases it like a held key.
  down(GxKey::D), up(GxKey::D);
  keys().reset();
  step();
  EXPECT_TRUE(is(GxKey::D, S::JUST_RELEASED));
  step();
  EXPECT_TRUE(is(GxKey::D, S::RELEASED));
}

// Each key event carries the moment it happened, from the OS event's stamp
// on the loop's clock through the stage to the keyboard.
TEST_F(KeyboardTest, KeyEventsCarryTheirTimeToListenersAndTheKeyboard) {
  EXPECT_TRUE(std::isnan(keys().pressedAtMs(GxKey::LEFT)));
  EXPECT_TRUE(std::isnan(keys().releasedAtMs(GxKey::LEFT)));
  std::vector<double> times;
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, rt::fn([&](rt::Args a) {
                            times.push_back(rt::arg(a, 0).as<platform::KeyboardEvent>()->timeMs());
                            return rt::Value();
                          }));
  auto event = [&](platform::OsEvent::Type type, double timeMs) {
    platform::OsEvent e;
    e.type = type, e.scancode = SDL_SCANCODE_LEFT, e.keysym = SDLK_LEFT, e.timeMs = timeMs;
    stage->onOsEvent(e);
  };
  using T = platform::OsEvent::Type;
  event(T::KeyDown, 1234.5);
  EXPECT_EQ(times, std::vector<double>{1234.5});
  step();
  event(T::KeyDown, 1300);  // an auto-repeat: the same press
  event(T::KeyUp, 1340.25);
  EXPECT_EQ(keys().pressedAtMs(GxKey::LEFT), 1234.5);
  EXPECT_EQ(keys().releasedAtMs(GxKey::LEFT), 1340.25);
  step();
  // A tap: down, up, down again before an update is one press, at its
  // first down; once that update saw it, a down is a new press.
  event(T::KeyDown, 1400);
  event(T::KeyUp, 1401);
  event(T::KeyDown, 1402);
  EXPECT_EQ(keys().pressedAtMs(GxKey::LEFT), 1400);
  EXPECT_EQ(keys().releasedAtMs(GxKey::LEFT), 1401);
  event(T::KeyUp, 1403);
  step();
  event(T::KeyDown, 1410);
  EXPECT_EQ(keys().pressedAtMs(GxKey::LEFT), 1410);
  // An event made by code has no time.
  down(GxKey::RIGHT);
  EXPECT_TRUE(std::isnan(keys().pressedAtMs(GxKey::RIGHT)));

  // Through the application: a queued key keeps the stamp it was given; one
  // without is stamped when its frame takes it.
  platform::HeadlessBackend& backend = *app->headless();
  clock().set(5000);
  backend.queueKey(platform::OsEvent::Type::KeyDown, SDL_SCANCODE_UP, SDLK_UP, 0, false, 4990.5 - app->startMs());
  backend.queueKey(platform::OsEvent::Type::KeyDown, SDL_SCANCODE_DOWN, SDLK_DOWN);
  times.clear();
  app->runFrame();
  EXPECT_EQ(times, (std::vector<double>{4990.5 - app->startMs(), 5000 - app->startMs()}));
  EXPECT_EQ(keys().pressedAtMs(GxKey::UP), 4990.5 - app->startMs());
}

TEST_F(KeyboardTest, HeldKeyIsJustPressedForOneStepAndARepeatBeforeTheFirstStepHidesIt) {
  down(GxKey::LEFT);
  step();
  EXPECT_TRUE(is(GxKey::LEFT, S::JUST_PRESSED));
  down(GxKey::LEFT);  // auto-repeat on a later step
  step();
  EXPECT_FALSE(is(GxKey::LEFT, S::JUST_PRESSED));
  EXPECT_TRUE(is(GxKey::LEFT, S::PRESSED));

  down(GxKey::B);
  down(GxKey::B);  // a repeat in the same gap as the first down
  step();
  EXPECT_FALSE(is(GxKey::B, S::JUST_PRESSED));
  EXPECT_TRUE(is(GxKey::B, S::PRESSED));
}

TEST_F(KeyboardTest, DisabledEventsChangeNothingButJustStatesStillFade) {
  down(GxKey::A);
  keys().enabled = false;
  down(GxKey::C);
  up(GxKey::A);
  EXPECT_TRUE(is(GxKey::C, S::RELEASED));
  EXPECT_TRUE(is(GxKey::A, S::JUST_PRESSED));
  step();
  step();
  EXPECT_EQ(keys().getKey(GxKey::A)->current, S::PRESSED);  // its up event was dropped
  keys().enabled = true;
  up(GxKey::A);
  step();
  EXPECT_TRUE(is(GxKey::A, S::JUST_RELEASED));
}

TEST_F(KeyboardTest, FocusLossAndStateSwitchReleaseHeldKeysAndALaterRepeatIsANewPress) {
  down(GxKey::SPACE);
  step();
  step();
  stage->dispatchEvent(rt::New<platform::Event>(platform::Event::DEACTIVATE));
  step();
  EXPECT_TRUE(is(GxKey::SPACE, S::JUST_RELEASED));
  stage->dispatchEvent(rt::New<platform::Event>(platform::Event::ACTIVATE));
  step();
  EXPECT_TRUE(is(GxKey::SPACE, S::RELEASED));
  down(GxKey::SPACE);  // still physically down: the repeat counts as a press
  step();
  EXPECT_TRUE(is(GxKey::SPACE, S::JUST_PRESSED));
  step();

  GxG::switchState(rt::New<RecState>());
  step();  // the switch resets the inputs, then they update
  EXPECT_TRUE(is(GxKey::SPACE, S::JUST_RELEASED));
  step();
  EXPECT_TRUE(is(GxKey::SPACE, S::RELEASED));
  down(GxKey::SPACE);
  step();
  EXPECT_TRUE(is(GxKey::SPACE, S::JUST_PRESSED));
}

TEST_F(KeyboardTest, PreventDefaultKeyIsHiddenFromLaterListenersAndStillChangesItsState) {
  std::vector<int32_t> seen;
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, rt::fn([&](rt::Args a) {
                            seen.push_back(rt::arg(a, 0).as<platform::KeyboardEvent>()->keyCode);
                            return rt::Value();
                          }));
  keys().preventDefaultKeys = {GxKey::TAB};
  down(GxKey::TAB);
  down(GxKey::Q);
  EXPECT_EQ(seen, std::vector<int32_t>{GxKey::Q});
  EXPECT_TRUE(is(GxKey::TAB, S::JUST_PRESSED));
}

TEST_F(KeyboardTest, IsDownAndFirstQueriesFollowTableOrderNotEventOrder) {
  EXPECT_EQ(keys().firstJustPressed(), -1);
  down(GxKey::UP);
  down(GxKey::D);
  step();
  auto isDown = keys().getIsDown();
  ASSERT_EQ(isDown.size(), 2u);
  EXPECT_EQ(isDown[0]->ID, GxKey::D);
  EXPECT_EQ(isDown[1]->ID, GxKey::UP);
  EXPECT_EQ(keys().firstJustPressed(), GxKey::D);
  EXPECT_EQ(keys().firstPressed(), GxKey::D);
  up(GxKey::UP);
  EXPECT_EQ(keys().firstJustReleased(), GxKey::UP);
}

TEST_F(KeyboardTest, AfterDestroyQueriesAreFalseAndEventsChangeNothing) {
  down(GxKey::A);
  step();
  auto& kb = keys();
  kb.destroy();
  down(GxKey::A);
  EXPECT_FALSE(is(GxKey::A, S::PRESSED));
  EXPECT_FALSE(is(GxKey::A, S::RELEASED));
  EXPECT_FALSE(kb.pressed->get_ANY());
  EXPECT_TRUE(kb.pressed->get_NONE());
  EXPECT_FALSE(kb.firstPressed() != -1);
  EXPECT_TRUE(kb.getIsDown().empty());
  kb.update();
  kb.reset();
}

// A stage listener added after the keyboard sees the key's new state at its
// event; the next step shows only the release.
TEST_F(KeyboardTest, ListenerAfterTheKeyboardAgreesWithItWithinAFrame) {
  std::vector<std::string> seen;
  auto listen = [&](const char* type) {
    stage->addEventListener(type, rt::fn([&, type](rt::Args a) {
                              int32_t code = rt::arg(a, 0).as<platform::KeyboardEvent>()->keyCode;
                              seen.push_back(std::string(type) + (is(code, S::JUST_PRESSED) ? " JP" : "") +
                                             (is(code, S::JUST_RELEASED) ? " JR" : ""));
                              return rt::Value();
                            }));
  };
  listen(platform::KeyboardEvent::KEY_DOWN);
  listen(platform::KeyboardEvent::KEY_UP);
  // Through the platform: SDL events into stage events.
  platform::OsEvent e;
  e.type = platform::OsEvent::Type::KeyDown, e.scancode = SDL_SCANCODE_LEFT, e.keysym = SDLK_LEFT;
  stage->onOsEvent(e);
  e.type = platform::OsEvent::Type::KeyUp;
  stage->onOsEvent(e);
  // The up waits for a step to see the key down.
  EXPECT_EQ(seen, (std::vector<std::string>{"keyDown JP", "keyUp JP"}));
  step();
  EXPECT_TRUE(is(GxKey::LEFT, S::JUST_PRESSED));
  step();
  EXPECT_TRUE(is(GxKey::LEFT, S::JUST_RELEASED));
  e.type = platform::OsEvent::Type::KeyDown;
  stage->onOsEvent(e);
  step();
  seen.clear();
  e.type = platform::OsEvent::Type::KeyUp;
  stage->onOsEvent(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"keyUp JR"}));
}

TEST_F(KeyboardTest, SdlKeysReachTheKeyboardAsTheirKitCodes) {
  struct Row {
    const char* what;
    int32_t scancode, keysym;
    uint16_t mods;
    int32_t key;
  };
  const Row rows[] = {
      {"Ctrl+P", SDL_SCANCODE_P, SDLK_p, KMOD_LCTRL, GxKey::P},
      {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, GxKey::Z},
      {"Ctrl+Shift+I", SDL_SCANCODE_I, SDLK_i, KMOD_LCTRL | KMOD_LSHIFT, GxKey::I},
      {"AZERTY 1 (types &)", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, GxKey::ONE},
      {"AZERTY 5 (types ()", SDL_SCANCODE_5, SDLK_LEFTPAREN, KMOD_NONE, GxKey::FIVE},
      {"AZERTY 2 (types e acute)", SDL_SCANCODE_2, 0xE9, KMOD_NONE, GxKey::TWO},
      {"AZERTY 0 (types a grave)", SDL_SCANCODE_0, 0xE0, KMOD_NONE, GxKey::ZERO},
      {"AZERTY A", SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, GxKey::A},
      {"numpad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, GxKey::NUMPADZERO},
      {"numpad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, GxKey::NUMPADNINE},
      {"numpad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, GxKey::NUMPADPERIOD},
      {"numpad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, GxKey::NUMPADMULTIPLY},
      {"numpad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, GxKey::NUMPADMINUS},
      {"numpad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, GxKey::NUMPADPLUS},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, GxKey::F12},
      {"F9", SDL_SCANCODE_F9, SDLK_F9, KMOD_NONE, GxKey::F9},
      {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, GxKey::DOWN},
      {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, GxKey::INSERT},
      {"print screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, GxKey::PRINTSCREEN},
  };
  int32_t listenerCode = 0;
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, rt::fn([&](rt::Args a) {
                            listenerCode = rt::arg(a, 0).as<platform::KeyboardEvent>()->keyCode;
                            return rt::Value();
                          }));
  for (const Row& r : rows) {
    platform::OsEvent e;
    e.type = platform::OsEvent::Type::KeyDown, e.scancode = r.scancode, e.keysym = r.keysym, e.modifiers = r.mods;
    e.repeat = true;  // a repeat is a key-down like any other
    stage->onOsEvent(e);
    EXPECT_EQ(listenerCode, r.key) << r.what;
    EXPECT_TRUE(is(r.key, S::JUST_PRESSED)) << r.what;
    e.type = platform::OsEvent::Type::KeyUp, e.repeat = false;
    stage->onOsEvent(e);
    step();  // the tap: seen down, then up
    step();
    EXPECT_TRUE(is(r.key, S::JUST_RELEASED)) << r.what;
  }
  // An unnamed key is not delivered at all.
  listenerCode = 0;
  platform::OsEvent e;
  e.type = platform::OsEvent::Type::KeyDown, e.scancode = SDL_SCANCODE_F13, e.keysym = SDLK_F13;
  stage->onOsEvent(e);
  EXPECT_EQ(listenerCode, 0);
}

// One key, one answer: whatever the platform layer delivers, the keyboard's
// correction keeps its keyCode.
TEST_F(KeyboardTest, TheCorrectionNeverFiresOnAPairThePlatformDelivers) {
  std::vector<int32_t> keysyms = {0, 0xE9, 0xE0, 0x444, 0x3B1, SDLK_F1, SDLK_KP_1};
  for (int32_t ch = 32; ch < 127; ++ch) keysyms.push_back(ch);
  const uint16_t mods[] = {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_RALT, KMOD_CAPS, KMOD_NUM};
  int delivered = 0;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    for (int32_t sym : keysyms) {
      for (uint16_t m : mods) {
        platform::KitKey k = platform::translateKey(sc, sym, m);
        if (!k.keyCode) continue;
        ++delivered;
        ASSERT_EQ(KeyboardAccess::correct(keys(), k.charCode, k.keyCode), k.keyCode)
            << "scancode " << sc << " keysym " << sym << " gives (" << k.charCode << ", " << k.keyCode << ")";
        auto ev = rt::New<platform::KeyboardEvent>("keyDown", true, false, k.charCode, k.keyCode);
        ASSERT_EQ(KeyboardAccess::resolveKeyCode(keys(), ev), k.keyCode);
        if (k.keyCode >= 'A' && k.keyCode <= 'Z') {
          ASSERT_EQ(k.charCode, k.keyCode);
        }
      }
    }
  }
  EXPECT_GT(delivered, 10000);
}

}  // namespace
}  // namespace gxtest

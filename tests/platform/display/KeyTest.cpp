/*
 * Checks how SDL key data (scancode, keysym and modifiers) becomes the key and character codes of
 * keyboard events. One test compares chosen keys with a table, and one sweeps the scancodes under
 * ten modifier states to look for code pairs that would be rewritten. The last sends keys through
 * the headless backend and logs what the stage's listeners get. A key code of 0 means the key has
 * no code, and such a key is not sent.
 */
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <map>

#include "StageFixture.h"
#include "platform/display/KeyTranslation.h"

using namespace platform;
using gxtest::StageTest;

// A letter follows the keysym when that is Latin, so AZERTY A gives 65 from the US Q position;
// with the Cyrillic keysym 0x444 the scancode decides. Digits follow the scancode: the 1 key gives
// 49 even where it types '&'. Modifiers change neither code in these rows.
TEST(KeyTranslation, Table) {
  struct Row {
    const char* what;
    int32_t scancode, keysym;
    uint16_t mods;
    int32_t keyCode, charCode;
  };
  // Numpad keys have key codes of their own but the plain character: numpad 8 gives 104 with '8'.
  // Left and right shift share key code 16. Arrows, function keys and modifiers carry character 0.
  const Row rows[] = {
      {"A", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 65, 65},
      {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 65, 65},
      {"Alt+A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, 65, 65},
      {"Shift+A", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 65, 65},
      {"AZERTY A (US Q position)", SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 65, 65},
      {"AZERTY M (US ; position)", SDL_SCANCODE_SEMICOLON, SDLK_m, KMOD_NONE, 77, 77},
      {"Cyrillic layout keeps the US letter", SDL_SCANCODE_A, 0x444, KMOD_NONE, 65, 65},
      {"AZERTY 1 types &", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, 49, 49},
      {"AZERTY 5 types (", SDL_SCANCODE_5, SDLK_LEFTPAREN, KMOD_NONE, 53, 53},
      {"shifted digit", SDL_SCANCODE_0, SDLK_0, KMOD_LSHIFT, 48, 48},
      {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 37, 0},
      {"up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 38, 0},
      {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 39, 0},
      {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 40, 0},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 123, 0},
      {"numpad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, 104, '8'},
      {"numpad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, 111, '/'},
      {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 16, 0},
      {"right shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 16, 0},
      {"right control", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 17, 0},
      {"left alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 18, 0},
      {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13, 13},
      {"shifted minus keeps '-'", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LSHIFT, 189, '-'},
      {"F13 has no kit code", SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, 0, 0},
      {"the system key has no kit code", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_NONE, 0, 0},
  };
  for (auto& r : rows) {
    KitKey k = translateKey(r.scancode, r.keysym, r.mods);
    EXPECT_EQ(k.keyCode, r.keyCode) << r.what;
    EXPECT_EQ(k.charCode, r.charCode) << r.what;
  }
}

// The keyboard manager rewrites some (charCode, keyCode) pairs; no US key may
// produce one of those pairs unless the rewrite names the key itself.
TEST(KeyTranslation, NoUsKeyHitsTheKeyboardsCorrectionTable) {
  // Each key is "charCode_keyCode" and the value is the key code that the pair is turned into:
  // character 45 with key code 77 becomes 109.
  std::map<std::string, int32_t> correction = {
      {"0_64", 45},    {"0_65", 35},    {"0_67", 34},    {"0_69", -1},    {"0_73", 33},   {"0_266", 46},
      {"123_222", 219}, {"125_187", 221}, {"126_233", 192}, {"48_224", 48},  {"49_38", 49},  {"50_233", 50},
      {"51_34", 51},   {"52_222", 52},  {"53_40", 53},   {"54_189", 54},  {"55_232", 55}, {"56_95", 56},
      {"57_231", 57},  {"43_75", 107},  {"45_77", 109},  {"47_79", 191},  {"46_78", 110}, {"42_74", 106}};
  // Adds "0_80" to "0_90", which become 112 to 122.
  for (int i = 0; i <= 10; ++i) correction["0_" + std::to_string(80 + i)] = 112 + i;
  // Adds "48_64" to "57_73", which become 96 to 105.
  for (int i = 0; i <= 9; ++i) correction[std::to_string(48 + i) + "_" + std::to_string(64 + i)] = 96 + i;
  // 24 listed pairs + 11 + 10 = 45. A pair entered twice would collapse into one and fail here.
  ASSERT_EQ(correction.size(), 45u);

  // The US layout's keysym of each scancode.
  auto usKeysym = [](int sc) -> int32_t {
    // SDL numbers A to Z and 1 to 9 in unbroken runs, so an offset is enough. Its 0 comes after 9
    // and is therefore in the map below.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'a' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    static const std::map<int, int32_t> chars = {
        {SDL_SCANCODE_0, '0'},         {SDL_SCANCODE_MINUS, '-'},     {SDL_SCANCODE_EQUALS, '='},
        {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_BACKSLASH, '\\'},
        {SDL_SCANCODE_SEMICOLON, ';'}, {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'},
        {SDL_SCANCODE_COMMA, ','},     {SDL_SCANCODE_PERIOD, '.'},    {SDL_SCANCODE_SLASH, '/'},
        {SDL_SCANCODE_SPACE, ' '},     {SDL_SCANCODE_RETURN, '\r'},   {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_BACKSPACE, 8},   {SDL_SCANCODE_TAB, '\t'},      {SDL_SCANCODE_DELETE, 127}};
    auto it = chars.find(sc);
    // Keys without a character get SDL's own form, the scancode with a mask bit set.
    return it != chars.end() ? it->second : int32_t(SDL_SCANCODE_TO_KEYCODE(sc));
  };
  const uint16_t mods[] = {KMOD_NONE, KMOD_LSHIFT, KMOD_RSHIFT, KMOD_LCTRL, KMOD_RCTRL, KMOD_LALT,
                           KMOD_RALT, KMOD_CAPS,   KMOD_NUM,    KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT};
  int delivered = 0;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    for (uint16_t m : mods) {
      KitKey k = translateKey(sc, usKeysym(sc), m);
      if (!k.keyCode) continue;
      ++delivered;
      auto it = correction.find(std::to_string(k.charCode) + "_" + std::to_string(k.keyCode));
      // A hit passes only if the rewrite yields the same key code. No entry of the table does that
      // at present, so any hit fails.
      if (it != correction.end()) {
        EXPECT_EQ(it->second, k.keyCode) << "scancode " << sc;
      }
      // A letter with character 0 could match the "0_" pairs: key code 80 would turn into 112. So
      // letters need a character even with Ctrl or Alt held.
      if (k.keyCode >= 65 && k.keyCode <= 90) {
        EXPECT_NE(k.charCode, 0) << "scancode " << sc;
      }
    }
  }
  // Guards against an empty pass: if translateKey answered 0 throughout, the loop would check
  // nothing. Over ten modifier states this asks for more than 90 keys on average.
  EXPECT_GT(delivered, 90 * 10);
}

TEST_F(StageTest, HeldKeyGivesKeyDownKeyDownKeyUpAndUnknownKeysAreNotSent) {
  auto record = [&](const char* tag) {
    return rt::fn([&, tag](rt::Args args) {
      auto* e = rt::arg(args, 0).as<KeyboardEvent>();
      log.push_back(std::string(tag) + std::to_string(e->keyCode) + "/" + std::to_string(e->charCode) +
                    (e->shiftKey ? "+shift" : ""));
      return rt::Value();
    });
  };
  stage->addEventListener(KeyboardEvent::KEY_DOWN, record("down "));
  stage->addEventListener(KeyboardEvent::KEY_UP, record("up "));
  os().queueKey(OsEvent::Type::KeyDown, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
  // The extra true makes this the held key's repeat, which arrives as a second key down.
  os().queueKey(OsEvent::Type::KeyDown, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, true);
  os().queueKey(OsEvent::Type::KeyDown, SDL_SCANCODE_F13, SDLK_F13);
  // Queued without modifiers, so its log entry has no "+shift": the flag comes from each event and
  // not from the earlier press.
  os().queueKey(OsEvent::Type::KeyUp, SDL_SCANCODE_A, SDLK_a);
  app->runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"down 65/65+shift", "down 65/65+shift", "up 65/65"}));
}

// The key binding menu over the options screen: one table of bindings made
// while waiting (what the rows read and what the save file holds after),
// the lanes saved without a usable name, the pad rows, START's first
// updates, the mode line, BACKSPACE, and the way out while the options
// screen takes keys again.
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include <sstream>

#include "engine/core/GxG.h"
#include "game/data/Controls.h"
#include "game/data/KeyBinds.h"
#include "game/data/PlayerSettings.h"
#include "game/screens/KeyBindMenu.h"
#include "tests/game/screens/OptionsFixture.h"
#include "tests/game/screens/access/KeyBindMenuAccess.h"
#include "tests/game/screens/access/OptionsMenuAccess.h"

using gametest::KeyBindMenuAccess;
using gametest::OptionsMenuAccess;

namespace gametest {
namespace {

using game::KeyBindMenu;
using gx::GxKey;
using V = std::vector<rt::Value>;
using S = std::vector<std::string>;

// Drives the menu with simulated keys and pad buttons and compares three places: its binding
// tables, the row text it draws, and the save record read back through onDisk(). A test calls
// open(), which stores bindings and enters the first options row, then usually startBinding() to
// put a row in waiting, and then sends the key under test. open() has to come first, because
// current() finds the menu through the options screen it stores. Row numbers follow the order
// left, down, up, right of these two arrays.
const char* const LANE_SAVES[] = {"leftBind", "downBind", "upBind", "rightBind"};
const char* const PAD_SAVES[] = {"gpleftBind", "gpdownBind", "gpupBind", "gprightBind"};

class KeyBindMenuTest : public OptionsTest {
 protected:
  // Saved bindings first, then the options screen and its first row.
  KeyBindMenu* open(const V& lanes = {}) {
    // Entry i goes to LANE_SAVES[i], so a list holds at most four. A shorter one leaves the
    // remaining lanes alone: {"SPACE"} sets leftBind and nothing else.
    for (size_t i = 0; i < lanes.size(); ++i) setSetting(LANE_SAVES[i], lanes[i]);
    menu = options();
    openCategory(0);
    tap(GxKey::ENTER);
    return current();
  }
  // Null before open(), and again once the options screen has no key binding menu as its substate.
  // The last test uses that to see the menu close.
  KeyBindMenu* current() { return menu ? dynamic_cast<KeyBindMenu*>(menu->subState.get()) : nullptr; }
  // The row selected, then ENTER: it waits with "?".
  void startBinding(int32_t row) {
    while (KeyBindMenuAccess::curSelected(*current()) != row) tap(GxKey::DOWN);
    // The loop above sends DOWN until curSelected equals the row, so a row already selected gets
    // no DOWN at all. The row must be one the menu can reach, 0 to 3, or the loop does not end.
    tap(GxKey::ENTER);
  }
  // The four row lines as drawn.
  std::vector<std::string> rows() {
    // Splits the drawn text at line breaks and drops blank lines, so index 0 is the LEFT row
    // however the rows are spaced.
    std::istringstream text(KeyBindMenuAccess::keyTextDisplay(*current())->text);
    std::vector<std::string> out;
    for (std::string line; std::getline(text, line);)
      if (!line.empty()) out.push_back(line);
    return out;
  }
  // The array reference fixes the length at four, so the result compares directly with a
  // four-entry V in lane order.
  static V saved(rt::Record& data, const char* const (&keys)[4]) {
    V out;
    for (const char* k : keys) out.push_back(data.get(k));
    return out;
  }

  // Set by open() and not owned here; current() checks it for null.
  game::OptionsMenu* menu = nullptr;
};

// One key press on a known table: before is stored, row is put in waiting, key is pressed, and the
// last four fields are checked. The fields after and onDisk are separate because they can differ:
// a row still showing "?" in the menu is stored as null.
struct BindCase {
  const char* what;
  V before;
  int32_t row;
  int32_t key;
  V after;      // the menu's bindings
  S lines;      // the rows as drawn
  bool saves;   // the file is written
  V onDisk;     // what it holds then
};

TEST_F(KeyBindMenuTest, BindingsMadeWhileWaiting) {
  const rt::Value A("A"), S_("S"), W("W"), D("D"), J("J"), K("K"), I("I"), L("L"), none, space("SPACE");
  // In the fourth case LEFT holds SPACE and K is pressed for DOWN. LEFT becomes null, K is not
  // stored, DOWN keeps "?" in the menu, and the file gets null for both. In the last case the
  // bound name equals the row's fixed arrow, so the row shows "LEFT ARROW" once instead of two
  // names.
  const BindCase cases[] = {
      {"D onto DOWN moves it from RIGHT", {A, S_, W, D}, 1, 'D', {A, D, W, none},
       {"  LEFT: A / LEFT ARROW", "> DOWN: D / DOWN ARROW", "  UP: W / UP ARROW", "  RIGHT: null / RIGHT ARROW"},
       true, {A, D, W, none}},
      {"a number-pad key clears the row", {A, S_, W, D}, 0, GxKey::NUMPADONE, {none, S_, W, D},
       {"> LEFT: null / LEFT ARROW", "  DOWN: S / DOWN ARROW", "  UP: W / UP ARROW", "  RIGHT: D / RIGHT ARROW"},
       true, {none, S_, W, D}},
      {"SPACE is bound", {A, S_, W, D}, 0, GxKey::SPACE, {space, S_, W, D},
       {"> LEFT: SPACE / LEFT ARROW", "  DOWN: S / DOWN ARROW", "  UP: W / UP ARROW", "  RIGHT: D / RIGHT ARROW"},
       true, {space, S_, W, D}},
      {"the next binding clears SPACE and stops", {space, S_, W, D}, 1, 'K', {none, rt::Value("?"), W, D},
       {"  LEFT: null / LEFT ARROW", "> DOWN: ? / DOWN ARROW", "  UP: W / UP ARROW", "  RIGHT: D / RIGHT ARROW"},
       true, {none, none, W, D}},
      {"ENTER binds the row's default", {J, K, I, L}, 2, GxKey::ENTER, {J, K, W, L},
       {"  LEFT: J / LEFT ARROW", "  DOWN: K / DOWN ARROW", "> UP: W / UP ARROW", "  RIGHT: L / RIGHT ARROW"},
       true, {J, K, W, L}},
      {"ESCAPE restores and saves nothing", {J, K, I, L}, 3, GxKey::ESCAPE, {J, K, I, L},
       {"  LEFT: J / LEFT ARROW", "  DOWN: K / DOWN ARROW", "  UP: I / UP ARROW", "> RIGHT: L / RIGHT ARROW"},
       false, {}},
      {"the row's own arrow", {A, S_, W, D}, 0, GxKey::LEFT, {rt::Value("LEFT"), S_, W, D},
       {"> LEFT: LEFT ARROW", "  DOWN: S / DOWN ARROW", "  UP: W / UP ARROW", "  RIGHT: D / RIGHT ARROW"}, true,
       {rt::Value("LEFT"), S_, W, D}},
  };
  // The cases share one fixture. Each stores all four lanes again through open(), so the bindings
  // left by one case do not reach the next.
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(open(c.before));
    EXPECT_EQ(KeyBindMenuAccess::state(*current()), "select");  // the ENTER that opened it started nothing
    startBinding(c.row);
    EXPECT_EQ(KeyBindMenuAccess::state(*current()), "waiting");
    EXPECT_EQ(KeyBindMenuAccess::keys(*current())[size_t(c.row)], rt::Value("?"));
    // Counted after waiting has begun, so writes made while storing the bindings and opening the
    // menu stay out of the difference.
    const int before = writes;
    key(true, c.key);
    step();  // the options screen's flush comes first, then the menu's save
    EXPECT_EQ(KeyBindMenuAccess::state(*current()), "select");
    EXPECT_EQ(KeyBindMenuAccess::keys(*current()), c.after);
    EXPECT_EQ(rows(), c.lines);
    EXPECT_EQ(writes - before, c.saves ? 1 : 0);
    // ESCAPE writes nothing, so the file still holds earlier contents and there is nothing of this
    // case to compare.
    if (c.saves) {
      ASSERT_TRUE(onDisk());
      EXPECT_EQ(saved(*onDisk(), LANE_SAVES), c.onDisk);
    }
    // Released after the checks, which therefore see the menu with the key still down; the next
    // case starts with it up.
    key(false, c.key);
    step();
  }
}

// Checks that a lane whose stored name is null or unknown still answers to its default key, unless
// another lane has claimed that key.
TEST_F(KeyBindMenuTest, ALaneSavedWithoutAUsableNamePlaysOnItsDefaultKey) {
  ASSERT_TRUE(open({rt::Value("SPACE")}));
  startBinding(1);
  tap('K');  // clears LEFT, and DOWN's "?" is saved as cleared
  game::Controls& controls = *game::PlayerSettings::player1->controls;
  // Both keys go down before one step, so the same update must report LEFT and DOWN together.
  key(true, 'A');
  key(true, 'S');
  step();
  EXPECT_TRUE(controls.get_LEFT());
  EXPECT_TRUE(controls.get_DOWN());
  key(false, 'A');
  key(false, 'S');
  step();
  // Names that bind nothing, as an older or edited file may hold them.
  for (const rt::Value& name : {rt::Value("?"), rt::Value("NOPE")}) {
    SCOPED_TRACE(name.toString());
    setSetting("leftBind", name);
    // Emptied so that the count below covers this load alone: one line must name leftBind, neither
    // silence nor a repeat.
    lines.clear();
    controls.loadKeyBinds();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("leftBind") != std::string::npos; }),
              1);
    key(true, 'A');
    step();
    EXPECT_TRUE(controls.get_LEFT());
    key(false, 'A');
    step();
    EXPECT_EQ(onDisk()->get("leftBind"), name);  // the save keeps it
  }
  // With A on another lane, that lane has it.
  setSetting("rightBind", rt::Value("A"));
  // leftBind still holds "NOPE" from the loop's last pass, so LEFT would fall back to A. rightBind
  // now names A, and a real binding wins over a fallback: pressing A gives RIGHT and not LEFT.
  controls.loadKeyBinds();
  key(true, 'A');
  step();
  EXPECT_FALSE(controls.get_LEFT());
  EXPECT_TRUE(controls.get_RIGHT());
  key(false, 'A');
}

TEST_F(KeyBindMenuTest, PadRowsAndStartsFirstUpdates) {
  // The pad is plugged in and one step run before the menu opens, so it is already there when TAB
  // changes the mode.
  const int32_t pad = plugPad();
  step();
  ASSERT_TRUE(open());
  tap(GxKey::TAB);
  EXPECT_TRUE(game::KeyBinds::gamepad);
  EXPECT_EQ(KeyBindMenuAccess::infoText(*current())->text,
            "Current Mode: GAMEPAD. Press TAB to switch\n"
            "(RIGHT Trigger to save, LEFT Trigger to leave without saving. START To change a keybind)");
  EXPECT_EQ(rows()[0], "> LEFT: DPAD_LEFT");
  // Guards the next check: START is refused while frames is 10 or less, and with a higher count
  // the refusal would not be tested.
  ASSERT_LE(KeyBindMenuAccess::frames(*current()), 10);
  padTap(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(KeyBindMenuAccess::state(*current()), "select");  // too early
  ASSERT_TRUE(stepUntil([&] { return KeyBindMenuAccess::frames(*current()) > 10; }, 1));
  padTap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  padTap(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(KeyBindMenuAccess::state(*current()), "waiting");
  EXPECT_EQ(KeyBindMenuAccess::gpKeys(*current())[1], rt::Value("?"));
  // Emptied so that a line ending in ": X" can come from this binding alone.
  lines.clear();
  padTap(pad, SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(KeyBindMenuAccess::gpKeys(*current())[1], rt::Value("X"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(": X"); }));
  EXPECT_EQ(onDisk()->get("gpdownBind"), rt::Value("X"));
  // The pad and keyboard tables are separate: binding X to pad row 1 leaves S on keyboard row 1.
  EXPECT_EQ(KeyBindMenuAccess::keys(*current())[1], rt::Value("S"));
  tap(GxKey::TAB);
  EXPECT_EQ(KeyBindMenuAccess::infoText(*current())->text,
            "Current Mode: KEYBOARD. Press TAB to switch\n(Escape to save, Backspace to leave without saving. )");
}

TEST_F(KeyBindMenuTest, PadModeWithoutAPadTakesOnlyEscapeAndEnter) {
  ASSERT_TRUE(open());
  tap(GxKey::TAB);
  startBinding(0);
  EXPECT_EQ(KeyBindMenuAccess::gpKeys(*current())[0], rt::Value("?"));
  tap('J');
  // J would be bound in keyboard mode; here the row goes on waiting.
  EXPECT_EQ(KeyBindMenuAccess::state(*current()), "waiting");
  tap(GxKey::ESCAPE);
  EXPECT_EQ(KeyBindMenuAccess::gpKeys(*current())[0], rt::Value("DPAD_LEFT"));
  // The first ENTER puts the row in waiting again, the second binds its default. The result,
  // DPAD_LEFT, is the name ESCAPE had just restored, so the check of the file is what shows that a
  // save took place.
  tap(GxKey::ENTER);
  tap(GxKey::ENTER);
  EXPECT_EQ(KeyBindMenuAccess::state(*current()), "select");
  EXPECT_EQ(onDisk()->get("gpleftBind"), rt::Value("DPAD_LEFT"));
  EXPECT_EQ(KeyBindMenuAccess::keys(*current())[0], rt::Value("A"));
}

TEST_F(KeyBindMenuTest, BackspaceResetsOnlyTheKeyboardRowsSavesAndLeaves) {
  // Stores X, Y, A and B for the pad's left, down, up and right. They are not the pad defaults, so
  // a reset of these rows would show.
  for (size_t i = 0; i < 4; ++i) setSetting(PAD_SAVES[i], rt::Value(std::string(1, "XYAB"[i])));
  ASSERT_TRUE(open({rt::Value("J"), rt::Value("K"), rt::Value("I"), rt::Value("L")}));
  key(true, GxKey::BACKSPACE);
  step();
  EXPECT_EQ(KeyBindMenuAccess::state(*current()), "exiting");
  // The parentheses around V{...} are needed: the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(saved(*onDisk(), LANE_SAVES), (V{rt::Value("A"), rt::Value("S"), rt::Value("W"), rt::Value("D")}));
  EXPECT_EQ(saved(*onDisk(), PAD_SAVES), (V{rt::Value("X"), rt::Value("Y"), rt::Value("A"), rt::Value("B")}));
  key(false, GxKey::BACKSPACE);
}

TEST_F(KeyBindMenuTest, LeavingClosesAfterTheFadeAndTheOptionsTakeKeysAtOnce) {
  ASSERT_TRUE(open());
  EXPECT_FALSE(menu->acceptInput);
  tap(GxKey::DOWN);
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 0);  // the menu's keys, not the screen's
  EXPECT_EQ(KeyBindMenuAccess::curSelected(*current()), 1);
  key(true, GxKey::ESCAPE);
  step();
  key(false, GxKey::ESCAPE);
  // The options screen takes keys again one step after ESCAPE, while the menu is still present in
  // "exiting".
  EXPECT_TRUE(menu->acceptInput);
  EXPECT_EQ(KeyBindMenuAccess::state(*current()), "exiting");
  tap(GxKey::DOWN);  // the next update
  EXPECT_EQ(OptionsMenuAccess::curSelected(*menu), 1);
  // Runs 1.0 - 0.025 = 0.975 s, after which the menu must still be there. The 0.15 s that follow
  // must see it gone, so the close has to fall inside that short span.
  run(1.0 - 3.0 / 120);
  EXPECT_TRUE(current());
  run(0.15);
  EXPECT_FALSE(current());
}

}  // namespace
}  // namespace gametest

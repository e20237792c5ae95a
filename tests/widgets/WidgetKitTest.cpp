// The widget kit on the game fixture: presses and keys arrive on the stage as
// the platform sends them, the state updates its widgets, and the widgets'
// events reach the current state's getEvent inside its update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/input/GxKeyboard.h"
#include "engine/ui/Boot.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/InputEvents.h"
#include "tests/engine/core/GameFixture.h"
#include "widgets/Boot.h"
#include "widgets/GxUI.h"
#include "widgets/GxUICheckBox.h"
#include "widgets/GxUIDropDownMenu.h"
#include "widgets/GxUIInputText.h"
#include "widgets/GxUINumericStepper.h"
#include "widgets/GxUIState.h"
#include "widgets/GxUITabMenu.h"

namespace kittest {

// One getEvent call as it arrived; inUpdate is the state's updating flag at that moment.
struct Sent {
  std::string id;
  rt::Value sender;
  rt::Value data;
  bool inUpdate;
};

// A state that logs the events it receives. Its updating flag is true just while the base class
// update runs, so an event sent from elsewhere is logged with inUpdate false.
class KitState : public widgets::GxUIState {
  GX_CLASS(KitState, widgets::GxUIState)
 public:
  std::vector<Sent> events;
  bool updating = false;
  void construct() { widgets::GxUIState::construct(); }
  void update(double elapsed) override {
    updating = true;
    widgets::GxUIState::update(elapsed);
    updating = false;
  }
  void getEvent(const std::string& id, const rt::Value& sender, const rt::Value& data, const rt::Value&) override {
    events.push_back({id, sender, data, updating});
  }
};

GX_DEFINE_CLASS(KitState, "test.widgets.KitState") { c.constructor<>(); }

}  // namespace kittest

namespace gxtest {
namespace {

using kittest::KitState;
using T = platform::OsEvent::Type;
using namespace widgets;

constexpr int32_t BACKSPACE = 8, ENTER = 13, END = 35, HOME = 36, LEFT = 37, RIGHT = 39, SHIFT = 16;

// Starts a game with both widget layers booted and a KitState as the current state, then turns
// coordinates, key codes and text into stage events. Tests add widgets to state, send input, and
// read the outcome from the widgets and from state->events.
class Kit : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameOptions o;
    o.record = false;
    makeGame(o);
    gx::bootUi();
    bootWidgets();
    state = rt::New<KitState>();
    gx::GxG::switchState(state);
    // The switch may need a later frame to take effect, so up to three frames run before the
    // check. If state is still not current, the assertion ends the setup.
    for (int i = 0; i < 3 && gx::GxG::get_state() != state; ++i) step();
    ASSERT_EQ(gx::GxG::get_state(), state);
  }
  // The extra 0.01 ms keeps a step just above a sixtieth of a second: about 16.677 ms against
  // 16.667.
  void step() { frame(1000.0 / 60 + 0.01); }
  // Sends the event without running a frame, so callers add step() where the state has to update.
  // ADragSelects relies on this to hold the button across frames.
  void mouse(T type, double x, double y) {
    platform::OsEvent e;
    e.type = type, e.x = x, e.y = y, e.button = platform::OsEvent::Left;
    stage->onOsEvent(e);
  }
  // A press and release at (x, y), each followed by a frame.
  void click(double x, double y) {
    mouse(T::MouseMove, x, y);
    mouse(T::MouseDown, x, y);
    step();
    mouse(T::MouseUp, x, y);
    step();
  }
  // Down and up are both dispatched before the single frame, so a key is never held over an
  // update.
  void key(int32_t code, bool shift = false) {
    stage->dispatchEvent(rt::New<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 0, code,
                                                           false, false, shift));
    stage->dispatchEvent(rt::New<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_UP, true, false, 0, code,
                                                           false, false, shift));
    step();
  }
  // Text travels as its own event, separate from key codes, so typing here sends no key presses.
  void type(const std::string& text) {
    stage->dispatchEvent(rt::New<platform::TextEvent>(platform::TextEvent::TEXT_INPUT, true, false, text));
    step();
  }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const auto& e : state->events) out.push_back(e.id);
    return out;
  }
  rt::Ref<KitState> state;
};

TEST_F(Kit, StepperClampsShowsDecimalsAndSendsOncePerChange) {
  // At (100, 100): step 0.5, start 1, range 0 to 2, one decimal.
  auto s = rt::New<GxUINumericStepper>(100, 100, 0.5, 1, 0, 2, 1);
  state->add(s);
  EXPECT_EQ(s->field->get_text(), "1.0");
  s->set_value(7);  // from code: clamped, shown, nothing sent
  EXPECT_EQ(s->get_value(), 2);
  EXPECT_EQ(s->field->get_text(), "2.0");
  step();
  EXPECT_TRUE(state->events.empty());
  using S = GxUINumericStepper;
  // The parts stand in a row: field, gap, minus button, gap, plus button. The 5 puts the press
  // inside the minus button, and adding BUTTON + GAP moves it to the same spot in the plus button.
  const double minusX = 100 + S::FIELD_WIDTH + S::GAP + 5, plusX = minusX + S::BUTTON + S::GAP;
  click(plusX, 105);  // already at max: no change, no event
  EXPECT_TRUE(state->events.empty());
  // One step down from the maximum: 2 - 0.5 = 1.5, a real change and so the first event.
  click(minusX, 105);
  ASSERT_EQ(state->events.size(), 1u);
  EXPECT_EQ(state->events[0].id, "change_numeric_stepper");
  EXPECT_EQ(state->events[0].sender.asObject(), s.get());
  EXPECT_TRUE(state->events[0].inUpdate);
  EXPECT_EQ(s->get_value(), 1.5);
  EXPECT_EQ(s->field->get_text(), "1.5");
  // Typed text: "abc" keeps the value; "0.25" is taken on ENTER.
  click(110, 105);
  ASSERT_TRUE(s->field->get_hasFocus());
  key(END);
  // Three deletions from the end empty the field, which shows "1.5".
  for (int i = 0; i < 3; ++i) key(BACKSPACE);
  type("abc");
  // "abc" is not a number, so ENTER gives up focus, puts "1.5" back and sends nothing; the event
  // count stays at 1.
  key(ENTER);
  EXPECT_FALSE(s->field->get_hasFocus());
  EXPECT_EQ(s->get_value(), 1.5);
  EXPECT_EQ(s->field->get_text(), "1.5");
  EXPECT_EQ(state->events.size(), 1u);
  click(110, 105);
  key(END);
  for (int i = 0; i < 3; ++i) key(BACKSPACE);
  type("-3");
  click(600, 600);  // focus loss takes it, clamped to min
  EXPECT_EQ(s->get_value(), 0);
  EXPECT_EQ(s->field->get_text(), "0.0");
  // Going from 1.5 to 0 is a change, so losing focus sends the second event.
  EXPECT_EQ(state->events.size(), 2u);
}

// The chart editor puts a stepper's label 64 px right of the stepper's
// corner, on the same row: the stepper (with its default field) ends 2 px or
// more before it, its texts too.
TEST_F(Kit, StepperLeavesItsLabelRoom) {
  // The label starts at x 74, so nothing of the stepper may pass x 72.
  constexpr double X = 10, Y = 65, LABEL_X = X + 64;
  auto s = rt::New<GxUINumericStepper>(X, Y, 0.1, 1, 1, 5000, 1);
  state->add(s);
  step();
  double right = X;
  // Probes the hit area in half-pixel steps and keeps the end of the last one that hits: a last
  // hit at 60 gives 60.5. The scan runs 20 px past the label's start so that an overrun is
  // measured too.
  for (double px = X; px < LABEL_X + 20; px += 0.5)
    if (s->hits(px, Y + 8)) right = px + 0.5;
  EXPECT_LE(right, LABEL_X - 2) << "the stepper reaches x " << right;
  ASSERT_TRUE(s->group && s->group->members);
  // Text can be wider than the area that takes presses, so the text members are measured
  // separately.
  for (const rt::Ref<gx::GxBasic>& member : *s->group->members)
    if (auto* t = dynamic_cast<gx::GxText*>(member.get())) {
      EXPECT_LE(t->x + t->get_width(), LABEL_X - 2) << "\"" << t->text << "\" reaches x " << t->x + t->get_width();
    }
}

TEST_F(Kit, CheckBoxTogglesCallsBackThenSends) {
  std::vector<std::string> order;
  auto box = rt::New<GxUICheckBox>(50, 50, "Change BPM", 100.0, rt::fn([&](rt::Args) {
    order.push_back("callback");
    return rt::Value();
  }));
  state->add(box);
  click(55, 55);  // the box
  EXPECT_TRUE(box->get_checked());
  // x 76 lies beyond the box but on its label, which toggles the same widget, here back to
  // unchecked.
  click(50 + 16 + 10, 55);  // the label
  EXPECT_FALSE(box->get_checked());
  click(400, 400);  // elsewhere
  // Two hits and one miss: the callback ran twice, and the press elsewhere sent no event.
  EXPECT_EQ(order.size(), 2u);
  ASSERT_EQ(ids(), (std::vector<std::string>{"click_check_box", "click_check_box"}));
  EXPECT_EQ(state->events[0].sender.asObject(), box.get());
  // The event's data is the new checked state, true after the first press.
  EXPECT_EQ(state->events[0].data, rt::Value(true));
  EXPECT_EQ(box->getLabel()->text, "Change BPM");
}

TEST_F(Kit, DropDownIdsSelectionAndAnOpenListOverABoxBeneath) {
  // With true as second argument, the names are the positions as text, so "c" gets "2".
  auto items = GxUIDropDownMenu::makeStrIdLabelArray({"a", "b", "c"}, true);
  ASSERT_EQ(items->length(), 3);
  EXPECT_EQ(rt::field(items->get(2), "name"), rt::Value("2"));
  EXPECT_EQ(rt::field(items->get(2), "label"), rt::Value("c"));
  std::vector<std::string> calls;
  auto panel = rt::New<GxUI>("Assets");
  auto box = rt::New<GxUICheckBox>(10, 70, "beneath");  // under the list's third row
  auto list = rt::New<GxUIDropDownMenu>(10, 10, items, rt::fn([&](rt::Args a) {
    calls.push_back(a[0].toString());
    return rt::Value();
  }));
  panel->add(box);
  panel->add(list);  // the list is drawn over the box
  // Selecting from code does not run the callback: after the later click, calls holds just the "2"
  // from that click.
  list->set_selectedLabel("b");
  EXPECT_EQ(list->get_selectedLabel(), "b");
  auto tabs = rt::newArray({rt::Value(rt::newRecord())});
  auto r = rt::newRecord();
  r->setEntries({{"name", rt::Value("Assets")}, {"label", rt::Value("Assets")}});
  auto menu = rt::New<GxUITabMenu>(rt::newArray({rt::Value(r)}), true);
  menu->resize(300, 400);
  menu->addGroup(panel);
  state->add(menu);
  // The panel's content begins below the tab strip, so a widget's y of 10 is top + 10 on the
  // stage.
  const double top = GxUITabMenu::TAB_HEIGHT;
  click(20, top + 15);  // open
  ASSERT_TRUE(list->get_isOpen());
  // Counting rows from the list's own y, row 0 is the closed part and rows 1 to 3 are "a", "b" and
  // "c"; the 5 lands inside row 3.
  click(20, top + 10 + 3 * GxUIDropDownMenu::ROW + 5);  // "c", over the box
  // The callback receives the item's name, "2", not its label.
  EXPECT_EQ(calls, (std::vector<std::string>{"2"}));
  EXPECT_EQ(list->get_selectedLabel(), "c");
  // The open list takes the press for itself, so the checkbox under that row stays unchecked.
  EXPECT_FALSE(box->get_checked());
  EXPECT_FALSE(list->get_isOpen());
  click(20, top + 15);
  click(250, 300);  // outside: closes, no call
  EXPECT_FALSE(list->get_isOpen());
  EXPECT_EQ(calls.size(), 1u);
  // 5 px below the top of the box, whose y is 70 in the panel.
  click(20, top + 75);  // closed: the box beneath takes it
  EXPECT_TRUE(box->get_checked());
}

TEST_F(Kit, InputTextFocusCaretSelectionAndScrolling) {
  auto field = rt::New<GxUIInputText>(100, 100, 60, "", 8);
  state->add(field);
  type("x");  // no focus: nothing
  EXPECT_EQ(field->get_text(), "");
  // The platform's text input follows focus: off here, on after the click into the field, and off
  // again at the end.
  EXPECT_FALSE(os().textInput());
  click(110, 105);
  ASSERT_TRUE(field->get_hasFocus());
  EXPECT_TRUE(os().textInput());
  type("ab\xc3\xa9");
  // Four bytes were typed, but the caret counts code points: a, b and é.
  EXPECT_EQ(field->get_caretIndex(), 3);
  key(BACKSPACE);  // "é" is one code point
  EXPECT_EQ(field->get_text(), "ab");
  key(HOME);
  // The anchor stays at 0 while the caret moves to 1; the text between them is the selection.
  key(RIGHT, true);  // SHIFT: select "a"
  EXPECT_EQ(field->get_selectionAnchor(), 0);
  EXPECT_EQ(field->get_caretIndex(), 1);
  type("XY");  // over the selection
  EXPECT_EQ(field->get_text(), "XYb");
  EXPECT_EQ(field->get_caretIndex(), 2);
  // LEFT takes the caret from 2 to 1, SHIFT with END selects "Yb", and BACKSPACE removes the whole
  // selection rather than one character.
  key(LEFT);
  key(END, true);
  key(BACKSPACE);
  EXPECT_EQ(field->get_text(), "X");
  // A press between two glyphs places the caret there.
  type("YZ");
  const auto& l = field->layout();
  ASSERT_EQ(l.codes.size(), 3u);
  // Advances are in 64ths of a pixel, hence the division. Adding the first two to the line's start
  // gives the boundary between "Y" and "Z", and a press half a pixel past it puts the caret at 2.
  const double between = field->x + 2 + l.lines[0].x + (l.codes[0].advance26 + l.codes[1].advance26) / 64.0;
  click(between + 0.5, 105);
  EXPECT_EQ(field->get_caretIndex(), 2);
  // A long line scrolls to keep the caret in view.
  key(END);
  // Forty letters are far wider than the 60 px field, so the text must scroll, yet the caret has
  // to stay between the field's left and right edges.
  type(std::string(40, 'w'));
  EXPECT_GT(field->get_scroll(), 0);
  EXPECT_LE(field->caretScreenX(), field->x + 60);
  EXPECT_GE(field->caretScreenX(), field->x);
  // Back at the start of the text, the scroll returns to 0.
  key(HOME);
  EXPECT_EQ(field->get_scroll(), 0);
  click(500, 500);
  EXPECT_FALSE(field->get_hasFocus());
  EXPECT_FALSE(os().textInput());
  (void)SHIFT;
}

TEST_F(Kit, ADragSelects) {
  auto field = rt::New<GxUIInputText>(100, 100, 150, "abcdef", 8);
  state->add(field);
  // The press lands at the left edge, before the first glyph, which puts the caret at 0.
  mouse(T::MouseMove, 101, 105);
  mouse(T::MouseDown, 101, 105);
  step();
  EXPECT_EQ(field->get_caretIndex(), 0);
  // Still inside the field, which ends at x 250, but beyond the text, so the caret goes to the
  // end, 6, while the anchor stays where the press was.
  mouse(T::MouseMove, 240, 105);
  step();
  EXPECT_EQ(field->get_selectionAnchor(), 0);
  EXPECT_EQ(field->get_caretIndex(), 6);
  mouse(T::MouseUp, 240, 105);
  step();
  // The selection outlives the release, so the typed letter replaces the whole text.
  type("x");
  EXPECT_EQ(field->get_text(), "x");
}

TEST_F(Kit, TabIndexShowsItsGroupAndHiddenWidgetsIgnorePresses) {
  auto tab = [](const char* name) {
    auto r = rt::newRecord();
    r->setEntries({{"name", rt::Value(name)}, {"label", rt::Value(name)}});
    return rt::Value(r);
  };
  auto menu = rt::New<GxUITabMenu>(rt::newArray({tab("Song"), tab("Section")}), true);
  menu->resize(300, 400);
  menu->set_x(600);
  auto song = rt::New<GxUI>("Song"), section = rt::New<GxUI>("Section");
  // Both boxes sit at the same spot in their groups, so one and the same press shows which group
  // receives it.
  auto songBox = rt::New<GxUICheckBox>(10, 10, "song box"), sectionBox = rt::New<GxUICheckBox>(10, 10, "section box");
  song->add(songBox), section->add(sectionBox);
  menu->addGroup(song), menu->addGroup(section);
  state->add(menu);
  // Without any selection made, the first tab's group is the one shown.
  EXPECT_TRUE(song->shown);
  EXPECT_FALSE(section->shown);
  click(615, GxUITabMenu::TAB_HEIGHT + 15);
  EXPECT_TRUE(songBox->get_checked());
  EXPECT_FALSE(sectionBox->get_checked());
  menu->set_selected_tab(1);
  EXPECT_FALSE(song->shown);
  EXPECT_TRUE(section->shown);
  click(615, GxUITabMenu::TAB_HEIGHT + 15);
  // The song box keeps its check: a second press reaching it would have cleared it.
  EXPECT_TRUE(songBox->get_checked());
  EXPECT_TRUE(sectionBox->get_checked());
  // A press on the strip selects a tab just as set_selected_tab does.
  click(610, 10);  // the first tab
  EXPECT_EQ(menu->get_selected_tab(), 0);
  EXPECT_EQ(menu->get_selected_tab_id(), "Song");
}

TEST_F(Kit, EventsReachOnlyTheCurrentState) {
  auto box = rt::New<GxUICheckBox>(50, 50, "x");
  state->add(box);
  // The fixture's state reference still holds the first KitState after the switch, so its event
  // list can be read below.
  auto other = rt::New<KitState>();
  gx::GxG::switchState(other);
  step();
  ASSERT_EQ(gx::GxG::get_state(), other);
  box->managed = true;
  // The event goes to the state that is current at the moment of the press, not to the one the box
  // was added to.
  box->pointerDown(55, 55, true);  // a widget of a state that is gone
  EXPECT_TRUE(other->events.size() == 1u);
  EXPECT_TRUE(state->events.empty());
  // The press came straight from the test with no update running, so the flag is false.
  EXPECT_FALSE(other->events[0].inUpdate);
}

}  // namespace
}  // namespace gxtest

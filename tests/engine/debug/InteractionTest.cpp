// The interaction window with fixture tools: the palette, the key and pointer
// flags consumed by its frame step, picking sprites in a state, switching
// tools, the cursors and the engine mouse, and what survives a state switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GxSubState.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/debug/GxDebugger.h"
#include "engine/debug/GxSystemButton.h"
#include "engine/debug/interaction/Eraser.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/input/GxMouse.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace gxtest {

// A tool that records what the window lets it see in each update.
class FixtureTool : public gx::Tool {
  // Gives the tool a class value of its own, by which the window's getTool() finds it; the runtime
  // name is set by GX_DEFINE_CLASS below.
  GX_CLASS(FixtureTool, gx::Tool)
 public:
  // The tool's name, held here from construction until init() copies it into _name and uses it for
  // the cursor.
  std::string label;
  bool withButton = false;
  bool withCursor = false;
  // A key code that adds a fourth column to each update entry; 0 leaves the column out.
  int32_t watchedKey = 0;
  // Updates and the calls of activate(), deactivate() and destroy() share this one list, so a test
  // checks their order as well as their number.
  std::vector<std::string> seen;
  int32_t draws = 0;

  // Just stores the choices. The button and the cursor are made in init(), because both need the
  // window.
  void construct(std::string name = "fixture", bool button0 = true, bool cursor0 = false) {
    gx::Tool::construct();
    label = std::move(name), withButton = button0, withCursor = cursor0;
  }
  gx::Tool* init(gx::Interaction* brain) override {
    gx::Tool::init(brain);
    _name = label;
    if (withButton)
      button = rt::New<gx::GxSystemButton>(rt::New<platform::BitmapData>(11, 11, true, -1), rt::fn([this](rt::Args) {
                                             _brain->setActiveTool(rt::Ref<gx::Tool>(this));
                                             return rt::Value();
                                           }),
                                           true);
    if (withCursor) {
      // Width and height differ on purpose for the tests: half of 8 x 6 is 4 across and 3 down, so
      // mixed-up axes would show.
      cursor = rt::New<platform::BitmapData>(8, 6, true, -1);
      brain->registerCustomCursor(_name, cursor);
    }
    return this;
  }
  // Writes down the flags as they stand during the update, which a test could not read afterwards
  // once the window has cleared them. A fresh press that is still held gives "JP - P"; a release
  // gives "- JR -".
  void update() override {
    std::string s = _brain->pointerJustPressed ? "JP" : "-";
    s += _brain->pointerJustReleased ? " JR" : " -";
    s += _brain->pointerPressed ? " P" : " -";
    if (watchedKey) s += _brain->keyJustPressed(watchedKey) ? " K" : " -";
    seen.push_back(s);
  }
  // Counted apart from `seen`, so drawing does not disturb the order of the entries there.
  void draw() override { ++draws; }
  void activate() override { seen.push_back("activate"); }
  void deactivate() override { seen.push_back("deactivate"); }
  void destroy() override { seen.push_back("destroy"); }
  const std::vector<std::string>& log() const { return seen; }
};

GX_DEFINE_CLASS(FixtureTool, "test.debug.FixtureTool") {}

}  // namespace gxtest

namespace {

using gx::GxG;
using gx::Interaction;
using gxtest::FixtureTool;
using rt::Value;

// The helpers use `window`, so a test has to call open() before any of them.
class Interactions : public gxtest::OverlayTest {
 protected:
  // Adds a fixture tool behind the four standard ones; the first one added gets index 4 in
  // tools().
  rt::Ref<FixtureTool> tool(std::string name = "fixture", bool button = true, bool cursor = false) {
    auto t = rt::New<FixtureTool>(std::move(name), button, cursor);
    window->addTool(t);
    return t;
  }
  // Collects into a fresh array and returns its values in the order found. With the default size
  // of 0 x 0 the rectangle is a single point.
  std::vector<Value> pick(const rt::Ref<gx::GxState>& state, double x, double y, double w = 0, double h = 0) {
    auto items = rt::newArray();
    window->findItemsWithinState(items, state, gx::GxRect::get(x, y, w, h));
    return items->values();
  }
  // Reads the size by field name through the runtime; height() does the same.
  static int32_t width(const rt::Ref<Interaction>& w) { return rt::field(Value(w), "_width").asInt(); }
  static int32_t height(const rt::Ref<Interaction>& w) { return rt::field(Value(w), "_height").asInt(); }
};

TEST_F(Interactions, TheWindowIsTheToolsWindowWithTheStandardToolSet) {
  Interaction& w = open();
  EXPECT_EQ(w.x, 2);
  EXPECT_EQ(w.y, 100);
  EXPECT_EQ(rt::field(Value(window), "_title").as<platform::TextField>()->get_text(), "Tools");
  EXPECT_TRUE(rt::field(Value(window), "_closable").asBool());
  EXPECT_EQ(w.customCursor()->get_parent(), overlay.get());
  EXPECT_FALSE(w.customCursor()->mouseEnabled);
  EXPECT_EQ(rt::field(Value(window), "_turn"), Value(2));
  // Pointer, Mover, Eraser, Transform; the Eraser has no button.
  std::vector<std::string> names;
  for (const auto& t : w.tools()) names.push_back(t->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"Pointer", "Mover", "Eraser", "Transform"}));
  EXPECT_EQ(w.countToolsWithUIButton(), 3);
  EXPECT_EQ(w.getTool(rt::classValueOf<gx::Eraser>()), w.tools()[2]);
  EXPECT_EQ(w.tools()[2]->button, nullptr);
  // The button grid: two to a row, 25 apart across and 20 down, starting at (10, 20).
  const std::vector<std::pair<double, double>> places = {{10, 20}, {35, 20}, {10, 40}};
  // Index 2 is the Eraser, which has no button. The Transform, at index 3, therefore takes the
  // third place, (10, 40).
  for (size_t i : {0u, 1u, 3u}) {
    const auto& place = places[i == 3 ? 2 : i];
    EXPECT_EQ(w.tools()[i]->button->x, place.first) << names[i];
    EXPECT_EQ(w.tools()[i]->button->y, place.second) << names[i];
  }
  EXPECT_EQ(width(window), 60);
  EXPECT_EQ(height(window), 60);
  // Without an overlay the cursor layer stays unparented.
  auto alone = rt::New<Interaction>(nullptr);
  EXPECT_EQ(alone->customCursor()->get_parent(), nullptr);
  // This window was made by hand and is not in `window`, so the tear-down would not destroy it.
  alone->destroy();
}

TEST_F(Interactions, FurtherButtonsTakeTwoARowAndAToolWithoutOneTakesNoPlace) {
  open();
  struct Row {
    double x, y;
    int32_t width, height;
  };
  // The first new button is the fourth in all and fills the second row, so the size stays 60 x 60.
  // The fifth opens a third row and raises the height to 85; the sixth sits beside it.
  const std::vector<Row> rows = {{35, 40, 60, 60}, {10, 60, 60, 85}, {35, 60, 60, 85}};
  for (size_t i = 0; i < rows.size(); ++i) {
    auto t = tool("t" + std::to_string(i));
    EXPECT_EQ(t->button->x, rows[i].x) << i;
    EXPECT_EQ(t->button->y, rows[i].y) << i;
    EXPECT_EQ(t->button->get_parent(), window.get());
    EXPECT_EQ(width(window), rows[i].width) << i;
    EXPECT_EQ(height(window), rows[i].height) << i;
    // Added between two tools with buttons. If it took a place, the next button would land at (35,
    // 60) instead of (10, 60).
    if (i == 0) {
      auto silent = tool("no button", false);
      EXPECT_EQ(width(window), rows[i].width);
      EXPECT_EQ(height(window), rows[i].height);
      EXPECT_EQ(window->countToolsWithUIButton(), 4);
    }
  }
  // Four standard tools, three with buttons and the silent one make eight. Without the Eraser and
  // the silent one, six have buttons.
  EXPECT_EQ(window->tools().size(), 8u);
  EXPECT_EQ(window->countToolsWithUIButton(), 6);
  // Four tools of this class are present; the look-up answers the first one added.
  EXPECT_EQ(window->getTool(rt::classValueOf<FixtureTool>()), window->tools()[4]);
  // A class that none of the tools has gives null.
  EXPECT_EQ(window->getTool(rt::resolveClass("gx.system.debug.Window")), nullptr);
  // The tool without a button is updated like the others.
  window->update();
  EXPECT_EQ(rt::Ref<FixtureTool>(dynamic_cast<FixtureTool*>(window->tools()[5].get()))->log().size(), 1u);
}

TEST_F(Interactions, AReleasedKeyCountsForExactlyOneUpdateOneTurnLater) {
  open();
  auto t = tool();
  // Set before the first update, so that all five entries have the key column.
  t->watchedKey = gx::Interaction::KEY_DELETE;
  window->update();
  key(T::KeyDown, gx::Interaction::KEY_DELETE);
  EXPECT_TRUE(window->keyPressed(gx::Interaction::KEY_DELETE));
  EXPECT_FALSE(window->keyPressed(gx::Interaction::KEY_SHIFT));
  window->update();  // held, never released
  key(T::KeyUp, gx::Interaction::KEY_DELETE);
  EXPECT_FALSE(window->keyPressed(gx::Interaction::KEY_DELETE));
  // The first update after the release still shows nothing; the second one reports the key, and
  // the third has lost it again. These are entries three to five of the log.
  window->update();
  window->update();
  window->update();
  EXPECT_EQ(t->log(), (std::vector<std::string>{"- - - -", "- - - -", "- - - -", "- - - K", "- - - -"}));
  EXPECT_FALSE(window->keyJustPressed(gx::Interaction::KEY_SHIFT)) << "never released";
}

TEST_F(Interactions, PointerFlagsSkipPressesOnTheOverlayAndWaitForAnActiveUpdate) {
  open();
  auto t = tool("flags", false);
  auto widget = rt::New<gx::GxSystemButton>(rt::New<platform::BitmapData>(20, 20, true, -1));
  // Covers 500 to 520 both ways, so the pointer at (505, 505) is on the overlay while (800, 300)
  // is well clear of it.
  widget->x = widget->y = 500;
  overlay->addChild(widget);

  press(505, 505);  // on the overlay: not counted
  EXPECT_FALSE(window->pointerJustPressed);
  EXPECT_FALSE(window->pointerPressed);
  release(505, 505);  // its release is
  EXPECT_TRUE(window->pointerJustReleased);
  window->update();
  press(800, 300);
  window->update();
  release(800, 300);
  press(810, 300);  // a release, then a press, between two frames
  // Logged as "JP - P": the later press has dropped the release that was still waiting, so the
  // tool never sees that release.
  window->update();
  // The press has been used up by the update before, but the button is still down: "- - P".
  window->update();

  // A press while inactive stays for the first active update.
  release(810, 300);
  window->update();
  GxG::debugger->visible = false;
  press(820, 300);
  // With the debugger hidden, these two updates neither reach the tool nor clear the waiting
  // press, so they leave no entry in the log.
  window->update();
  window->update();
  GxG::debugger->visible = true;
  window->update();
  // Six entries for eight updates; the two made while hidden are missing.
  EXPECT_EQ(t->log(), (std::vector<std::string>{"- JR -", "JP - P", "JP - P", "- - P", "- JR -", "JP - P"}));
  widget->destroy();
}

TEST_F(Interactions, PickingIsStrictLastDrawnFirstAndReachesNestedGroupsAndSubStates) {
  open();
  auto state = rt::New<gx::GxState>();
  // The first covers 0 to 20 and the second 10 to 30, so they overlap around (15, 15).
  auto a = sprite(0, 0), b = sprite(10, 10);
  state->add(a);
  state->add(b);
  // Spans 0 to 50, so it also lies under the points tested on the two sprites and must stay out of
  // those results.
  auto plain = rt::New<gx::GxObject>(0, 0, 50, 50);
  state->add(plain);
  auto hidden = sprite(0, 0);
  hidden->set_visible(false);
  // This one and the killed one below lie exactly over `a`, so each pick on `a` also proves that
  // they are passed over.
  state->add(hidden);
  auto dead = sprite(0, 0);
  dead->kill();
  state->add(dead);
  auto group = rt::New<gx::GxGroup>();
  auto inGroup = sprite(100, 100);
  group->add(inGroup);
  state->add(group);
  auto spriteGroup = rt::New<gx::GxTypedSpriteGroup>(200, 0);
  auto inSpriteGroup = sprite(0, 0);
  spriteGroup->add(inSpriteGroup);  // placed at (200, 0) by the group
  state->add(spriteGroup);
  auto sub = rt::New<gx::GxSubState>();
  auto nested = rt::New<gx::GxGroup>();
  auto inSub = sprite(300, 300);
  nested->add(inSub);
  sub->add(nested);
  // Put straight into the field, since this state is never made the current one; the search has to
  // find it there.
  state->subState = sub;

  // The second sprite was added later and is drawn on top, so it comes first.
  EXPECT_EQ(pick(state, 15, 15), (std::vector<Value>{Value(b), Value(a)}));
  EXPECT_EQ(pick(state, 20, 5), std::vector<Value>()) << "a's right edge only touches the point";
  // Half a pixel inside the edge at 20 is enough for a hit.
  EXPECT_EQ(pick(state, 19.5, 5), std::vector<Value>{Value(a)});
  EXPECT_EQ(pick(state, 105, 105), std::vector<Value>{Value(inGroup)});
  EXPECT_EQ(pick(state, 205, 5), std::vector<Value>{Value(inSpriteGroup)});
  EXPECT_EQ(pick(state, 310, 310), std::vector<Value>{Value(inSub)});
  EXPECT_EQ(pick(state, 40, 40), std::vector<Value>()) << "a plain object is never picked";
  // The area from -5 to 495 takes in everything. The five are `a`, `b` and the three nested
  // sprites; the hidden, the killed and the plain object are left out.
  EXPECT_EQ(pick(state, -5, -5, 500, 500).size(), 5u);
  // Appended, never cleared or filtered.
  auto items = rt::newArray({Value("kept")});
  window->findItemsWithinState(items, state, gx::GxRect::get(15, 15));
  window->findItemsWithinState(items, state, gx::GxRect::get(15, 15));
  // The entry already there plus two sprites from each of the two searches, with the repeats kept.
  EXPECT_EQ(items->length(), 5);
  EXPECT_EQ(items->get(0), Value("kept"));
  // The game never took this state over, so the test destroys it.
  state->destroy();
}

TEST_F(Interactions, ThePaletteButtonSwitchesTheToolOnAndOffAndTheMouseFollows) {
  open();
  // Pointer events arrive through the stage, so the window has to be on it for its button to be
  // hit.
  root().addChild(window);
  auto t = tool("pen", true, true);
  EXPECT_TRUE(GxG::mouse->enabled);
  // The fourth button sits at (35, 40) in the window at (2, 100).
  move(42, 145);
  // The button's corner is at (37, 140) on the stage and it measures 11 x 11, so this point is
  // near its middle.
  press(42, 145);
  release(42, 145);
  EXPECT_EQ(window->activeTool, t);
  EXPECT_TRUE(window->isInUse());
  // While a tool is in use the engine mouse is off, so clicks meant for the tool do not act in the
  // game.
  EXPECT_FALSE(GxG::mouse->enabled);
  EXPECT_FALSE(GxG::mouse->useSystemCursor);
  EXPECT_TRUE(window->customCursor()->visible);
  EXPECT_FALSE(t->button->toggled) << "lit while in use";
  // The second click lands on the button of the active tool and so switches it off.
  press(42, 145);
  release(42, 145);
  EXPECT_EQ(window->activeTool, nullptr);
  EXPECT_TRUE(GxG::mouse->enabled);
  EXPECT_TRUE(GxG::mouse->useSystemCursor);
  EXPECT_FALSE(window->customCursor()->visible);
  EXPECT_TRUE(t->button->toggled);
  // No update was run in this test, so the list holds just the two changes.
  EXPECT_EQ(t->log(), (std::vector<std::string>{"activate", "deactivate"}));
  root().removeChild(window);
}

TEST_F(Interactions, TheCursorLayerShowsExactlyTheChildOfTheCursorInUse) {
  open();
  // Repeats a name the Transform has already registered. A repeated name adds another child rather
  // than replacing the first.
  window->registerCustomCursor("transformRotate", rt::New<platform::BitmapData>(4, 4));
  // A null bitmap adds no child, which is why the count below is 10 and not 11.
  window->registerCustomCursor("nothing", nullptr);
  auto t = tool("pen", true, true);
  window->registerCustomCursor("pen", rt::New<platform::BitmapData>(4, 4));  // a second "pen"
  // The Pointer's, the Mover's and the Transform's five, then these three.
  ASSERT_EQ(window->customCursor()->get_numChildren(), 10);
  // Lists the visible children by name in layer order, so two children with one name appear twice.
  auto shown = [&] {
    std::vector<std::string> names;
    for (const auto& c : window->customCursor()->children())
      if (c->visible) names.push_back(c->name);
    return names;
  };
  window->setActiveTool(t);
  EXPECT_EQ(shown(), (std::vector<std::string>{"pen", "pen"}));
  EXPECT_FALSE(GxG::mouse->visible) << "the engine cursor gives way";
  // The tool names the cursor it wants; the update that follows brings the layer into line with
  // it.
  t->cursorInUse = "transformRotate";
  window->update();
  EXPECT_EQ(shown(), (std::vector<std::string>{"transformRotate", "transformRotate"}));
  // The pointer moves the layer by half the cursor: 8 x 6 at scale 1.
  move(100, 50);
  // The offset comes from the tool's own 8 x 6 bitmap, although another cursor is showing: 100 + 4
  // and 50 + 3. The 4 x 4 bitmap registered above would give 102 and 52.
  EXPECT_EQ(window->customCursor()->x, 104);
  EXPECT_EQ(window->customCursor()->y, 53);
  EXPECT_EQ(window->gxPointer->x, 104);
  EXPECT_EQ(window->gxPointer->y, 53);
  // Over the overlay the system cursor shows and the layer is left as it is.
  auto widget = rt::New<gx::GxSystemButton>(rt::New<platform::BitmapData>(20, 20, true, -1));
  widget->x = widget->y = 500;
  overlay->addChild(widget);
  move(505, 505);
  // The pointer's move alone is not what is checked here: the switch to the system cursor is
  // expected after this update.
  window->update();
  EXPECT_TRUE(GxG::mouse->useSystemCursor);
  EXPECT_EQ(shown(), (std::vector<std::string>{"transformRotate", "transformRotate"}));
  widget->destroy();
}

TEST_F(Interactions, HidingTheWindowEndsTheToolAndGivesTheMouseBack) {
  // Sets a state of the mouse that differs from the one a tool leaves, so the checks after hiding
  // prove that the earlier state was brought back.
  GxG::mouse->set_useSystemCursor(false);
  GxG::mouse->set_visible(true);
  open();
  auto t = tool("pen", true, true);
  window->setActiveTool(t);
  window->update();
  EXPECT_FALSE(GxG::mouse->visible);
  // Hiding does more than clear the flag: it ends the active tool and restores the mouse.
  window->toggleVisible();
  EXPECT_FALSE(window->visible);
  EXPECT_EQ(window->activeTool, nullptr);
  EXPECT_TRUE(GxG::mouse->visible);
  EXPECT_FALSE(GxG::mouse->useSystemCursor);
  EXPECT_FALSE(window->customCursor()->visible);
  EXPECT_TRUE(GxG::mouse->enabled);
  // Hidden, the window neither updates nor draws its tools.
  window->update();
  // Drawing hangs on this signal, so dispatching it by hand stands for the draw step of a frame.
  GxG::signals->postDraw->dispatch0();
  EXPECT_EQ(t->draws, 0);
  window->toggleVisible();
  GxG::signals->postDraw->dispatch0();
  // No tool is active since the hiding, yet this one is drawn: drawing is not limited to the
  // active tool.
  EXPECT_EQ(t->draws, 1);
}

TEST_F(Interactions, TheSelectionSurvivesAStateSwitchAndOutlivesTheWindow) {
  open();
  auto t = tool();
  auto first = sprite(0, 0), second = sprite(30, 0);
  GxG::get_state()->add(first);
  GxG::get_state()->add(second);
  window->selectedItems->add(first);
  window->selectedItems->add(second);
  // The switch takes effect in the frame run next, which also destroys the old state with both
  // sprites.
  GxG::switchState(rt::New<gxtest::RecState>());
  frame(1000.0 / 60);
  // A destroyed sprite has no scrollFactor, which makes it the mark for that here. The test stops
  // if the sprites are still alive, as the steps below would prove nothing.
  ASSERT_EQ(first->scrollFactor, nullptr) << "destroyed with the old state";
  // The update, the draw signal and the direct call each run with two destroyed sprites in the
  // selection and must get through.
  window->update();
  GxG::signals->postDraw->dispatch0();
  window->drawItemsSelection();
  EXPECT_EQ(window->selectedItems->length, 2);

  // Destroying the window lets go of the selection without destroying it.
  auto kept = sprite(0, 0);
  GxG::get_state()->add(kept);
  window->selectedItems->add(kept);
  // The fixture's tear-down calls destroy() on this window once more, so it has to stand a second
  // call.
  window->destroy();
  EXPECT_TRUE(kept->exists);
  // Still set, so the sprite was let go and not destroyed.
  EXPECT_NE(kept->scrollFactor, nullptr);
  EXPECT_EQ(GxG::get_state()->members->back(), kept);
  EXPECT_EQ(window->selectedItems, nullptr);
  EXPECT_EQ(t->log().back(), "destroy");
  // What it leaves registered acts on a live object; its own listeners are gone.
  move(10, 10);
  // Input after the destruction: a listener left on the stage would now run on a window whose
  // selection is null.
  press(10, 10);
  release(10, 10);
  key(T::KeyDown, gx::Interaction::KEY_SHIFT);
  window->update();
  EXPECT_FALSE(window->keyPressed(gx::Interaction::KEY_SHIFT));
}

}  // namespace

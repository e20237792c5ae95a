// The standard tools of the interaction window on a state of known sprites,
// driven by injected pointer and key events and the window's frame steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GxSubState.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/debug/GxDebugger.h"
#include "engine/debug/Tooltip.h"
#include "engine/debug/interaction/Eraser.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/debug/interaction/Mover.h"
#include "engine/debug/interaction/Pointer.h"
#include "engine/debug/interaction/Transform.h"
#include "engine/input/GxMouse.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace {

using gx::GxG;
using gx::Interaction;
using rt::Value;

// Fixture for the four window tools. Injected pointer and key events are acted on when the window
// updates, so the helpers pair them with step(), and a test that injects events directly has to
// step by itself before it checks anything.
class Tools : public gxtest::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    open();
    // The tools are found by their slot in the window's list: 0 Pointer, 1 Mover, 2 Eraser, 3
    // Transform. If that order changes, the dynamic_cast gives null here instead of a handle of
    // the wrong type.
    pointer = rt::Ref<gx::Pointer>(dynamic_cast<gx::Pointer*>(window->tools()[0].get()));
    mover = rt::Ref<gx::Mover>(dynamic_cast<gx::Mover*>(window->tools()[1].get()));
    eraser = rt::Ref<gx::Eraser>(dynamic_cast<gx::Eraser*>(window->tools()[2].get()));
    transform = rt::Ref<gx::Transform>(dynamic_cast<gx::Transform*>(window->tools()[3].get()));
    // The scene: a and b side by side, c in a group, d in a group of a sub-state.
    state = GxG::get_state();
    a = sprite(100, 100), b = sprite(200, 100), c = sprite(300, 100), d = sprite(400, 100);
    state->add(a);
    state->add(b);
    group = rt::New<gx::GxGroup>();
    group->add(c);
    state->add(group);
    auto sub = rt::New<gx::GxSubState>();
    auto nested = rt::New<gx::GxGroup>();
    nested->add(d);
    sub->add(nested);
    state->subState = sub;
  }
  void TearDown() override {
    // SetUp hung the sub-state on the state by hand, so it is taken off by hand before the base
    // fixture tears the rest down. This writes through state, which must therefore still point to
    // a usable state when a test ends.
    state->subState = nullptr;
    OverlayTest::TearDown();
  }
  void step() { window->update(); }
  // Press and release get an update of their own, so a tool sees the button go down in one update
  // and up in the next.
  void click(double x, double y) {
    move(x, y);
    press(x, y);
    step();
    release(x, y);
    step();
  }
  // Takes three updates: one with the button down at the first corner, one with the pointer at the
  // second, one for the release. The corners may be given in either order.
  void band(double x0, double y0, double x1, double y1) {
    move(x0, y0);
    press(x0, y0);
    step();
    move(x1, y1);
    step();
    release(x1, y1);
    step();
  }
  void hold(int32_t keyCode) { key(T::KeyDown, keyCode); }
  void letGo(int32_t keyCode) { key(T::KeyUp, keyCode); }
  // Lists the selection in the order walkMembers visits it. The comparisons are between vectors,
  // so a test that expects two sprites also fixes their order.
  std::vector<Value> selection() const {
    std::vector<Value> out;
    window->selectedItems->walkMembers([&](gx::GxObject& o) { out.push_back(Value(&o)); });
    return out;
  }
  // Fills the selection directly, without pointer events, so tests of the other tools do not
  // depend on the Pointer working.
  void select(std::initializer_list<rt::Ref<gx::GxSprite>> sprites) {
    window->clearSelection();
    for (const auto& s : sprites) window->selectedItems->add(s);
  }
  // Looks at the group's own members and does not descend, so a sprite in a nested group has to be
  // looked up in that group.
  static bool contains(const gx::GxGroup& g, const rt::Ref<gx::GxBasic>& m) {
    return std::find(g.members->begin(), g.members->end(), m) != g.members->end();
  }

  rt::Ref<gx::Pointer> pointer;
  rt::Ref<gx::Mover> mover;
  rt::Ref<gx::Eraser> eraser;
  rt::Ref<gx::Transform> transform;
  rt::Ref<gx::GxState> state;
  rt::Ref<gx::GxGroup> group;
  rt::Ref<gx::GxSprite> a, b, c, d;
};

TEST_F(Tools, TheBaseNamesButtonsTooltipsAndCursors) {
  auto bare = rt::New<gx::Tool>();
  EXPECT_EQ(bare->getName(), "(Unknown tool)");
  EXPECT_EQ(bare->cursorInUse, "");
  EXPECT_FALSE(bare->isActive());
  auto tooltipOf = [](const rt::Ref<gx::GxSystemButton>& button) -> std::string {
    // Takes the first box owned by the button. The text "(none)" stands for a button without a
    // tooltip, so a missing one fails the comparison instead of reading through null.
    for (const auto& t : gx::Tooltip::tooltips())
      if (t->owner == button) return t->textField->get_text();
    return "(none)";
  };
  EXPECT_EQ(tooltipOf(pointer->button), "Pointer");
  EXPECT_EQ(tooltipOf(mover->button), "Mover (Shift)");
  EXPECT_EQ(tooltipOf(transform->button), "Transform");
  for (const rt::Ref<gx::Tool>& t : {rt::Ref<gx::Tool>(pointer), rt::Ref<gx::Tool>(mover), rt::Ref<gx::Tool>(transform)}) {
    // Toggled means off for these buttons: a tool that is not in use has its button toggled and
    // dimmed to 0.3. The debugger windows' toggle buttons follow the same convention for a hidden
    // window.
    EXPECT_TRUE(t->button->toggled) << t->getName();
    EXPECT_NEAR(t->button->alpha, 0.3, 1e-12) << t->getName();
    EXPECT_TRUE(t->button->toggleMode);
  }
  // The Eraser does its work at the moment it is activated and does not stay in use, so it has
  // neither a button nor a cursor.
  EXPECT_EQ(eraser->button, nullptr);
  EXPECT_EQ(eraser->cursor, nullptr);

  select({a});
  window->setActiveTool(transform);
  // Collects the names of the visible cursor children. Comparing the whole list checks both that
  // the wanted cursor shows and that the others are hidden.
  auto shown = [&] {
    std::vector<std::string> names;
    for (const auto& child : window->customCursor()->children())
      if (child->visible) names.push_back(child->name);
    return names;
  };
  // No step runs in this part, so the cursors are refreshed by hand after each change of the
  // cursor name.
  window->updateCustomCursors();
  EXPECT_EQ(shown(), std::vector<std::string>{"Transform"});
  transform->setCursorInUse("transformRotate");
  window->updateCustomCursors();
  EXPECT_EQ(shown(), std::vector<std::string>{"transformRotate"});
  transform->useDefaultCursor();
  window->updateCustomCursors();
  EXPECT_EQ(shown(), std::vector<std::string>{"Transform"});
}

TEST_F(Tools, PointerClicksAndBandsSelect) {
  window->setActiveTool(pointer);
  click(110, 110);
  EXPECT_EQ(selection(), std::vector<Value>{Value(a)});
  click(50, 50);
  EXPECT_EQ(selection(), std::vector<Value>()) << "an empty click clears";
  click(305, 105);
  EXPECT_EQ(selection(), std::vector<Value>{Value(c)}) << "inside a group";
  click(405, 105);
  EXPECT_EQ(selection(), std::vector<Value>{Value(d)}) << "inside a sub-state";

  // Control toggles one sprite; an empty Control click keeps the selection.
  hold(Interaction::KEY_CONTROL);
  click(210, 110);
  // The order shows that Control adds to the end: d was selected before, b joins it. The next
  // click hits d again and takes it out, leaving b.
  EXPECT_EQ(selection(), (std::vector<Value>{Value(d), Value(b)}));
  click(405, 105);
  EXPECT_EQ(selection(), std::vector<Value>{Value(b)});
  click(50, 50);
  EXPECT_EQ(selection(), std::vector<Value>{Value(b)});
  letGo(Interaction::KEY_CONTROL);

  // A band selects the same set dragged either way.
  band(90, 90, 230, 130);
  // The band spans 90 to 230 across and 90 to 130 down. It covers a at 100 to 120 and b at 200 to
  // 220, while c starts at 300. Control is up by now, so the band replaces the old selection.
  const std::vector<Value> forward = selection();
  EXPECT_EQ(forward.size(), 2u);
  band(230, 130, 90, 90);
  EXPECT_EQ(selection(), forward);
}

TEST_F(Tools, APressThePointerIgnoredLeavesItsReleaseToReapplyTheLastBand) {
  window->setActiveTool(pointer);
  click(110, 110);
  // Empties the selection that the click made, so that a can only be back at the end because the
  // later release applied that click's band again.
  window->clearSelection();
  auto widget = rt::New<gx::GxSystemButton>(rt::New<platform::BitmapData>(20, 20, true, -1));
  widget->x = widget->y = 600;
  overlay->addChild(widget);
  move(605, 605);
  press(605, 605);  // on the overlay: ignored
  step();
  release(605, 605);
  step();
  EXPECT_EQ(selection(), std::vector<Value>{Value(a)});
  widget->destroy();
}

TEST_F(Tools, AShiftDragMovesTheSelectionByTheWorldTravel) {
  window->setActiveTool(pointer);
  click(110, 110);
  hold(Interaction::KEY_SHIFT);
  // The press lies far from a, which stands at (100, 100): a Shift drag moves what is selected and
  // need not start on it.
  move(600, 600);
  press(600, 600);
  step();
  EXPECT_EQ(a->x, 100) << "the first held update only starts the drag";
  move(610, 620);
  step();
  // The pointer went from (600, 600) to (610, 620), so a moves by 10 and 20 from (100, 100).
  EXPECT_EQ(a->x, 110);
  EXPECT_EQ(a->y, 120);
  EXPECT_FALSE(rt::field(Value(pointer), "_selectionHappening").asBool()) << "the band was dropped";
  release(610, 620);
  step();
  // Had the band survived, this release over empty ground would have cleared the selection, as an
  // empty click does.
  EXPECT_EQ(selection(), std::vector<Value>{Value(a)}) << "the selection stays";
  // With no tool in use as well; the camera's scroll does not change the travel.
  window->setActiveTool(nullptr);
  // The scroll is set before the press, so it shifts the start and the end of the drag alike and
  // cancels out. The travel is -5 and 10, which takes a from (110, 120) to (105, 130).
  GxG::camera->scroll->set(40, 30);
  move(300, 300);
  press(300, 300);
  step();
  move(295, 310);
  step();
  release(295, 310);
  step();
  EXPECT_EQ(a->x, 105);
  EXPECT_EQ(a->y, 130);
  letGo(Interaction::KEY_SHIFT);
  // Without Shift nothing moves.
  move(300, 300);
  press(300, 300);
  step();
  move(350, 350);
  step();
  release(350, 350);
  step();
  EXPECT_EQ(a->x, 105);
}

TEST_F(Tools, DeleteKillsTheSelectionInTheSecondUpdateAfterItsRelease) {
  // Both key events come before the first step. That step still finds a alive, and the kill
  // follows in the second one, so a test of Delete needs two steps after the release.
  select({a, b});
  hold(Interaction::KEY_DELETE);
  letGo(Interaction::KEY_DELETE);
  step();
  EXPECT_TRUE(a->alive);
  step();
  EXPECT_FALSE(a->alive);
  EXPECT_FALSE(b->exists);
  EXPECT_EQ(selection(), std::vector<Value>());
  EXPECT_TRUE(contains(*state, a)) << "killed, not removed";

  // With Shift they also leave every group of the state, nested ones included.
  select({c});
  window->selectedItems->add(rt::Ref<gx::GxObject>());  // a null slot is skipped
  // The cast calls the plain group's add, which lets a group into a list that otherwise takes
  // objects.
  static_cast<gx::GxGroup&>(*window->selectedItems).add(group);  // a selected group is spared
  hold(Interaction::KEY_SHIFT);
  hold(Interaction::KEY_DELETE);
  letGo(Interaction::KEY_DELETE);
  step();
  step();
  // Shift has to stay down through the second step, because the deletion happens there and the key
  // decides whether the sprites also leave their groups.
  letGo(Interaction::KEY_SHIFT);
  EXPECT_FALSE(c->alive);
  // c is a member of group and not of the state itself, so this shows that the removal goes down
  // into nested groups.
  EXPECT_FALSE(contains(*group, c));
  EXPECT_TRUE(group->alive);
  EXPECT_TRUE(contains(*state, group));

  // Activating the Eraser deletes at once and leaves no tool in use.
  auto e = sprite(500, 500);
  state->add(e);
  select({e});
  // There is no step between this call and the checks: the deletion is part of the activation, and
  // the tool gives up its place before the call returns.
  window->setActiveTool(eraser);
  EXPECT_FALSE(e->alive);
  EXPECT_EQ(window->activeTool, nullptr);
  EXPECT_TRUE(GxG::mouse->enabled);
}

TEST_F(Tools, ThePointersButtonPressedTwiceLeavesNoTool) {
  root().addChild(window);
  // The button's corner is at (2 + 10, 100 + 20) = (12, 120) on the stage, so the click lands 3
  // and 5 pixels inside it. The window was put on the root first so that the button receives
  // pointer events.
  click(15, 125);  // the Pointer's button at (10, 20) in the window at (2, 100)
  EXPECT_EQ(window->activeTool, pointer);
  click(15, 125);
  EXPECT_EQ(window->activeTool, nullptr);
  root().removeChild(window);
}

// The window shifts the pointer by half the tool's cursor (11 x 11 at scale
// 1), so the tool sees whole pixels + 0.5: the helpers take the positions the
// tool sees, and the sprites stand at half pixels so that their markers do.
class TransformTool : public Tools {
 protected:
  static constexpr double kHalfCursor = 5.5;
  void SetUp() override {
    Tools::SetUp();
    a->setPosition(100.5, 100.5);
  }
  // Selects the sprite and makes the Transform the tool in use on it.
  void target(const rt::Ref<gx::GxSprite>& s) {
    // The selection has to be made before the activation, since the target is expected as soon as
    // the tool is in use. The step at the end lets the markers take their places around it.
    select({s});
    window->setActiveTool(nullptr);  // the tool's own again would switch it off
    window->setActiveTool(transform);
    ASSERT_EQ(transform->target(), s);
    step();
  }
  void hover(double x, double y) {
    // Takes off the shift that the window will add: for the tool to see (100.5, 95.5), the event
    // is injected at (95, 90).
    move(x - kHalfCursor, y - kHalfCursor);
    step();
  }
  // The update after the press lets the tool pick its marker at the start point before the pointer
  // travels. The button stays down, so a drop() has to follow.
  void drag(double x0, double y0, double x1, double y1) {
    move(x0 - kHalfCursor, y0 - kHalfCursor);
    press(x0 - kHalfCursor, y0 - kHalfCursor);
    step();
    hover(x1, y1);
  }
  void drop(double x, double y) {
    release(x - kHalfCursor, y - kHalfCursor);
    step();
  }
  std::vector<std::pair<double, double>> markers() const {
    std::vector<std::pair<double, double>> out;
    for (const auto& m : transform->markers()) out.emplace_back(m->x, m->y);
    return out;
  }
  // The tooltip is a private field, read by name through reflection, so renaming it breaks this
  // helper at run time and not at compile time.
  std::string tooltipText() const {
    return rt::field(Value(transform), "_tooltip").as<gx::TooltipOverlay>()->textField->get_text();
  }
};

TEST_F(TransformTool, MarkersSitOnTheHitboxGrownByFive) {
  target(a);
  // The hitbox runs from 100.5 to 120.5 on both axes, and five pixels more on each side give 95.5
  // and 125.5. The markers go clockwise from the top left, and other tests index them in that
  // order.
  EXPECT_EQ(markers(),
            (std::vector<std::pair<double, double>>{{95.5, 95.5}, {125.5, 95.5}, {125.5, 125.5}, {95.5, 125.5}}));
  EXPECT_FALSE(window->shouldDrawItemsSelection);
  // Markers are in screen coordinates: the scroll is subtracted, so 95.5 becomes 65.5 across and
  // 85.5 down. They move at the next update, hence the step.
  GxG::camera->scroll->set(30, 10);
  step();
  EXPECT_EQ(markers(),
            (std::vector<std::pair<double, double>>{{65.5, 85.5}, {95.5, 85.5}, {95.5, 115.5}, {65.5, 115.5}}));
  window->setActiveTool(nullptr);
  EXPECT_TRUE(window->shouldDrawItemsSelection);
}

TEST_F(TransformTool, WithTwoMarkersInReachHoverShowsTheHigherAndAPressDragsTheLower) {
  a->set_width(0);  // markers 0 and 1 ten pixels apart
  target(a);
  // With no width the markers are at 95.5 and 105.5, so this point is five pixels from both. Hover
  // ends on marker 1, the press takes marker 0, and the two searches must keep their different
  // order for this test to hold.
  hover(100.5, 95.5);
  EXPECT_EQ(transform->cursorInUse, "transformScaleX");
  press(100.5 - kHalfCursor, 95.5 - kHalfCursor);
  step();
  EXPECT_EQ(rt::field(Value(transform), "_actionMarker"), Value(gx::Transform::MARKER_ROTATE));
  drop(100.5, 95.5);
}

TEST_F(TransformTool, ScaleDragsFollowEachAxisTravel) {
  struct Row {
    const char* what;
    double x0, y0, dx, dy;
    double scaleX, scaleY;
  };
  // Ten pixels of travel change the scale by 1, whatever the sprite's size: 30 to the right gives
  // 1 + 3 = 4, 30 to the left gives 1 - 3 = -2. The top right marker works on x, the bottom left
  // on y and the bottom right on both.
  const std::vector<Row> rows = {
      {"top right 30 right", 125.5, 95.5, 30, 0, 4, 1},
      {"top right 30 left", 125.5, 95.5, -30, 0, -2, 1},
      {"top right, up and down do nothing", 125.5, 95.5, 0, 40, 1, 1},
      {"bottom right both axes", 125.5, 125.5, 20, 40, 3, 5},
      {"bottom left y only", 95.5, 125.5, 50, -10, 1, 0},
  };
  for (const Row& r : rows) {
    // Scale, hitbox and place are put back before targeting, because the start points in the rows
    // are the markers of an unscaled sprite at 100.5.
    a->scale->set(1, 1);
    a->updateHitbox();
    a->setPosition(100.5, 100.5);
    target(a);
    drag(r.x0, r.y0, r.x0 + r.dx, r.y0 + r.dy);
    drop(r.x0 + r.dx, r.y0 + r.dy);
    EXPECT_DOUBLE_EQ(a->scale->x, r.scaleX) << r.what;
    EXPECT_DOUBLE_EQ(a->scale->y, r.scaleY) << r.what;
    // The hitbox follows the scale and the origin is the frame's centre.
    EXPECT_DOUBLE_EQ(a->get_width(), std::fabs(r.scaleX) * 20) << r.what;
    // The sign of the scale is dropped for the hitbox: a scale of -2 still gives a width of 40,
    // and a scale of 0 gives a height of 0.
    EXPECT_DOUBLE_EQ(a->get_height(), std::fabs(r.scaleY) * 20) << r.what;
    EXPECT_EQ(a->origin->x, 10);
    EXPECT_EQ(a->origin->y, 10);
    EXPECT_FALSE(rt::field(Value(transform), "_actionHappening").asBool()) << r.what;
  }
}

TEST_F(TransformTool, TheTooltipShowsTheSizeAtTheDebuggersPrecision) {
  auto odd = sprite(100.5, 100.5, 15);
  state->add(odd);
  target(odd);
  // The 15 pixel sprite has its right markers at 100.5 + 15 + 5 = 120.5, where the drag begins.
  drag(120.5, 95.5, 127.5, 95.5);  // 0.7 of scale: 15 x 1.7 = 25.5
  EXPECT_EQ(tooltipText(), "w: 25.5\nh: 15");
  EXPECT_EQ(gx::Transform::formatFloat(1.23456), "1.235");
  GxG::debugger->precision = 1;
  EXPECT_EQ(gx::Transform::formatFloat(1.23456), "1.2");
  // The travel is counted from the press, not from the last update: 128.5 - 120.5 = 8 pixels, a
  // scale of 1.8 and a width of 27. The whole number is shown without a decimal even at precision
  // 1.
  hover(128.5, 95.5);
  EXPECT_EQ(tooltipText(), "w: 27\nh: 15");
  drop(128.5, 95.5);
  EXPECT_FALSE(rt::field(Value(transform), "_tooltip").as<gx::TooltipOverlay>()->visible);
}

TEST_F(TransformTool, APressOnTheRotateMarkerOfATurnedSpriteSnapsItsAngleNearZero) {
  a->set_angle(30);
  target(a);
  const auto m = markers()[gx::Transform::MARKER_ROTATE];
  EXPECT_NE(m, (std::pair<double, double>{95.5, 95.5})) << "the markers turn with the sprite";
  // Start and end are the same point, so the change of angle comes from the press and not from any
  // travel.
  drag(m.first, m.second, m.first, m.second);
  EXPECT_NEAR(a->angle, 0, 5);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(tooltipText().rfind("deg: ", 0), 0u);
  EXPECT_NE(tooltipText().find("\nrad: "), std::string::npos);
  drop(m.first, m.second);
}

TEST_F(TransformTool, AStateSwitchClearsTheTargetAndTheWindowsDestroyUnhooksTheTool) {
  target(a);
  auto listeners = [] {
    const Value handlers = rt::field(Value(GxG::signals->preStateSwitch), "handlers");
    return handlers.as<rt::Array>()->length();
  };
  // Counted while the tool is hooked, so the check after the window's destroy shows that exactly
  // one handler went away.
  const int32_t before = listeners();
  GxG::switchState(rt::New<gxtest::RecState>());
  // switchState only asks for the switch; the frame carries it out and sends the signal on which
  // the tool drops its target.
  frame(1000.0 / 60);
  EXPECT_EQ(transform->target(), nullptr);
  step();  // nothing to do, nothing read
  window->destroy();
  EXPECT_EQ(listeners(), before - 1);
  // TearDown writes through this handle, so it is moved on to the state that now runs.
  state = GxG::get_state();
}

// A target destroyed by other code while the tool is in use is dropped.
TEST_F(TransformTool, ADestroyedTargetIsDroppedAtTheNextUpdate) {
  target(a);
  a->destroy();
  step();
  EXPECT_EQ(transform->target(), nullptr);
  // Drawing without a target has to return quietly instead of reading the destroyed sprite.
  transform->draw();
}

TEST_F(TransformTool, TheOutlineAndMarkersDrawOnAGivenSurface) {
  target(a);
  auto g = rt::New<platform::Graphics>();
  transform->drawTargetAreaOutline(g);
  transform->drawMarkers(g);
  ASSERT_FALSE(g->empty());
  auto bounds = g->getBounds();
  // The circle of radius 2.7 on the left, the squares of side 3 on the right,
  // half the 0.9 stroke beyond both.
  EXPECT_NEAR(bounds->x, 95.5 - 2.7 - 0.45, 1e-9);
  // The marker columns are 30 apart. The circle's radius of 2.7 on the left, half a square of 3 on
  // the right and two stroke halves of 0.45 bring the width to 35.1.
  EXPECT_NEAR(bounds->width, 30 + 2.7 + 1.5 + 0.9, 1e-9);
}

}  // namespace

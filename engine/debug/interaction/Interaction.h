#pragma once
// The debugger window "Tools": picks objects of the running state with the
// mouse and hands them to its tools. It owns the tools and their palette
// buttons, the selection (the objects themselves belong to their state), the
// pointer in world coordinates, a small keyboard state and the cursor layer
// whose children are the tools' cursors.
//
// Events between two frames only set flags; `update` runs the tools and then
// consumes them. A key's release counts as "just pressed" during exactly one
// update: the first one whose turn is one past the turn of the release.
//
// The engine draws in tile mode, where there is no debug drawing surface:
// getDebugGraphics answers null, so the tools and the selection outline draw
// nothing.
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/GxState.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/debug/Window.h"
#include "engine/debug/interaction/Tool.h"
#include "engine/input/GxPointer.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxObject.h"
#include "platform/bitmap/Graphics.h"

namespace gx {

class Interaction : public Window {
  GX_CLASS(Interaction, Window)
 public:
  static constexpr int32_t KEY_SHIFT = 16;
  static constexpr int32_t KEY_CONTROL = 17;
  static constexpr int32_t KEY_DELETE = 46;

  rt::Ref<Tool> activeTool;
  rt::Ref<GxTypedGroup<GxObject>> selectedItems;
  // The pointer in world coordinates, shifted by half the active tool's cursor.
  rt::Ref<GxPoint> gxPointer;
  bool pointerJustPressed = false;
  bool pointerJustReleased = false;
  bool pointerPressed = false;
  bool shouldDrawItemsSelection = true;

  // container: the overlay sprite, parent of the cursor layer (may be null).
  void construct(const rt::Ref<platform::Sprite>& container);
  ~Interaction() override;

  // Unhooks every listener of its own and drops the tools, the selection
  // (emptied first: the objects belong to their state), the pointer and the
  // key maps. The window base's own parts and listeners stay.
  void destroy() override;
  // Hiding the window ends the tool in use and gives the engine mouse back its
  // saved state.
  void toggleVisible() override;
  void update() override;

  void addTool(const rt::Ref<Tool>& tool);
  // The first tool that is an instance of the class (a class value), or null.
  rt::Ref<Tool> getTool(const rt::Value& toolClass) const;
  int32_t countToolsWithUIButton() const;
  void setActiveTool(const rt::Ref<Tool>& tool);
  bool isActive() const;
  bool isInUse() const { return isActive() && activeTool; }

  void clearSelection();
  // Appends every visible, existing sprite of the state and its sub-states
  // whose hitbox overlaps the area (strictly), drawn last first.
  void findItemsWithinState(const rt::Ref<rt::Array>& items, const rt::Ref<GxState>& state,
                            const rt::Ref<GxRect>& area);
  // members: a group's member list (its "members" by name), walked from the
  // last to the first; nested groups are searched too.
  void findItemsWithinArea(const rt::Ref<rt::Array>& items, const rt::Ref<rt::Array>& members,
                           const rt::Ref<GxRect>& area);
  void drawItemsSelection();
  // Null: the engine draws in tile mode.
  rt::Ref<platform::Graphics> getDebugGraphics() { return nullptr; }

  bool keyPressed(int32_t keyCode) const;
  bool keyJustPressed(int32_t keyCode) const;

  void registerCustomCursor(const std::string& id, const rt::Ref<platform::BitmapData>& image);
  void updateCustomCursors();
  void saveSystemCursorInfo();
  void restoreSystemCursor();
  void setSystemCursorVisibility(bool value);
  void setToolsCursorVisibility(bool value);
  // Whether the object or one of its ancestors is the debugger overlay.
  static bool belongsToDebugger(const platform::DisplayObject* object);

  const std::vector<rt::Ref<Tool>>& tools() const { return _tools ? *_tools : kNoTools; }
  platform::Sprite* customCursor() const { return _customCursor.get(); }

 private:
  static const std::vector<rt::Ref<Tool>> kNoTools;

  // Step 4 of the construction: the standard tool set.
  void addStandardTools();
  void updateMouse(const rt::Value& event);
  void handleMouseClick(const rt::Value& event);
  void handleKeyEvent(const rt::Value& event);
  void handleMouseInDebugger(const rt::Value& event);
  void handleDebuggerVisibilityChanged();
  void postDraw();
  template <class F>
  void eachStageListener(F f);
  void removeListeners();
  void showSystemCursor();

  rt::Ref<platform::Sprite> _container;
  rt::Ref<platform::Sprite> _customCursor;
  std::optional<std::vector<rt::Ref<Tool>>> _tools;
  int32_t _turn = 2;
  std::optional<std::unordered_map<int32_t, bool>> _keysDown;
  std::optional<std::unordered_map<int32_t, int32_t>> _keysUp;
  bool _wasMouseVisible = true;
  bool _wasUsingSystemCursor = false;
  bool _debuggerInteraction = false;
  rt::Ref<GxPointer> _gxPointer;
  // The stage the listeners went on, until they come off.
  rt::Ref<platform::Stage> _eventStage;
};

}  // namespace gx

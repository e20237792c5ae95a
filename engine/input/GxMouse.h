#pragma once
// The mouse manager (GxG.mouse): a pointer whose global position follows the
// platform mouse, its three buttons, the wheel amount of the current step,
// and the cursor: the engine's own image inside the cursor container (the
// game object's input container), or the system cursor.
//
// Cursor display, given visible (V) and useSystemCursor (S): V and not S the
// engine image (container shown, system cursor hidden); V and S the system
// cursor; not V neither.
#include "engine/core/CodeValuePair.h"
#include "engine/core/IGxInputManager.h"
#include "engine/input/GxMouseButton.h"
#include "engine/input/GxPointer.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"

namespace gx {

// The default cursor image: a 24 x 32 arrow whose tip is the top-left pixel,
// decoded from the embedded resource.
class GraphicCursor : public platform::BitmapData {
  GX_CLASS(GraphicCursor, platform::BitmapData)
 public:
  static const char* const resourceName;
  // The size arguments are ignored: the image gives the size.
  void construct(int32_t width = 0, int32_t height = 0, bool transparent = true, int32_t fillColor = -1);
};

class GxMouse : public GxPointer, public IGxInputManager {
  GX_CLASS(GxMouse, GxPointer)
 public:

  bool enabled = true;  // false: button and wheel events are ignored
  int32_t wheel = 0;    // the latest wheel event's notches, for the step after it
  rt::Ref<platform::DisplayObjectContainer> cursorContainer;
  bool visible = true;
  bool useSystemCursor = false;
  rt::Ref<GxMouseButton> _leftButton;
  rt::Ref<GxMouseButton> _middleButton;
  rt::Ref<GxMouseButton> _rightButton;
  rt::Ref<platform::Bitmap> _cursor;
  rt::Ref<platform::BitmapData> _cursorBitmapData;
  bool _wheelUsed = false;
  bool _visibleWhenFocusLost = true;
  // Whether onFocusLost has run since the last onFocus: a window gains focus
  // when it first appears, with no loss before it, and that gain must not
  // undo the visibility the first state chose.
  bool _focusLost = false;
  int32_t _lastX = 0;
  int32_t _lastY = 0;
  int32_t _lastWheel = 0;
  int32_t _lastLeftButtonState = GxInputStatus::RELEASED;
  int32_t _prevX = 0;
  int32_t _prevY = 0;
  // Where the listeners are; they do not hold the mouse, so the destructor
  // takes them off when destroy has not.
  rt::Ref<platform::Stage> _stage;

  void construct(rt::Ref<platform::DisplayObjectContainer> cursorContainer = nullptr);
  ~GxMouse() override;

  virtual void update() override;
  // The buttons up at once (no just-released state, no swipe).
  void reset() override;
  void onFocus() override;
  void onFocusLost() override;
  // Applies the visibility the first state left (post-game-start signal).
  void onGameStart();
  void onMouseWheel(const rt::Ref<platform::MouseEvent>& event);
  // Releases the right and middle buttons; the left one keeps its state.
  void onMouseLeave(const rt::Value& event);

  bool set_visible(bool value);
  bool set_useSystemCursor(bool value);
  void showCursor();
  void hideCursor();
  void showSystemCursor();
  void hideSystemCursor();
  // graphic: a class (of a display-list bitmap), bitmap data, an image asset
  // id, or none for the default cursor.
  void load(const rt::Value& graphic = rt::Value(), double scale = 1.0, int32_t xOffset = 0, int32_t yOffset = 0);
  void unload();

  // None when nothing changed since the previous record.
  rt::Ref<MouseRecord> record();
  void playback(const rt::Ref<MouseRecord>& record);
  void destroy() override;

  bool get_justMoved() const { return x != _prevX || y != _prevY; }
  bool get_pressed() const { return down(_leftButton); }
  bool get_pressedMiddle() const { return down(_middleButton); }
  bool get_pressedRight() const { return down(_rightButton); }
  bool get_justPressed() const { return is(_leftButton, GxInputStatus::JUST_PRESSED); }
  bool get_justPressedMiddle() const { return is(_middleButton, GxInputStatus::JUST_PRESSED); }
  bool get_justPressedRight() const { return is(_rightButton, GxInputStatus::JUST_PRESSED); }
  bool get_justReleased() const { return is(_leftButton, GxInputStatus::JUST_RELEASED); }
  bool get_justReleasedMiddle() const { return is(_middleButton, GxInputStatus::JUST_RELEASED); }
  bool get_justReleasedRight() const { return is(_rightButton, GxInputStatus::JUST_RELEASED); }
  int32_t get_justPressedTimeInTicks() const { return ticks(_leftButton); }
  int32_t get_justPressedTimeInTicksMiddle() const { return ticks(_middleButton); }
  int32_t get_justPressedTimeInTicksRight() const { return ticks(_rightButton); }

 private:
  static bool down(const rt::Ref<GxMouseButton>& b) { return b && b->get_pressed(); }
  static bool is(const rt::Ref<GxMouseButton>& b, int32_t state) { return b && b->current == state; }
  static int32_t ticks(const rt::Ref<GxMouseButton>& b) { return b ? b->justPressedTimeInTicks : -1; }
  template <class F>
  void eachListener(F f);
};

}  // namespace gx

#pragma once
// The base of the debugger's windows: a header with title, optional icon and
// close button, a translucent body, a shadow line and, when resizable, a
// handle in the lower right corner. Dragged by the header, resized by the
// handle, kept within minSize, maxSize and the optional bounds.
//
// Windows without a close button are numbered in order of creation
// (WINDOW_AMOUNT) and keep their visibility in the engine's save under
// "windowSettings", a list of Bool made with ten true entries; an entry past
// the list's end, or a null one, reads as hidden.
//
// The mouse listeners go on the stage the window first meets (init, on the
// window's own "enterFrame"); destroy takes them off that stage, whether or
// not the window is still on it. They bind the window weakly (the stage must
// not keep it alive), so a window freed without destroy takes them off in its
// destructor. After destroy every operation and late event does nothing
// harmful: the parts are gone, so there is nothing to move.
#include <cstdint>

#include "engine/debug/GxSystemButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"

namespace gx {

class Window : public platform::Sprite {
  GX_CLASS(Window, platform::Sprite)
 public:
  static constexpr uint32_t BG_COLOR = 0xDD5F5F5Fu;
  static constexpr uint32_t HEADER_COLOR = 0xBB000000u;
  static constexpr double HEADER_ALPHA = 0.8;
  static constexpr int32_t HEADER_HEIGHT = 15;
  // Windows without a close button made so far; each takes the next as its id.
  static int32_t WINDOW_AMOUNT;

  rt::Ref<platform::Point> minSize;
  rt::Ref<platform::Point> maxSize;
  // A button elsewhere that mirrors the visibility; set from outside.
  rt::Ref<GxSystemButton> toggleButton;

  void construct(const std::string& title, const rt::Ref<platform::BitmapData>& icon = nullptr, double width = 0,
                 double height = 0, bool resizable = true, const rt::Ref<platform::Rectangle>& bounds = nullptr,
                 bool closable = false, bool alwaysOnTop = true);
  ~Window() override;

  virtual void destroy();
  virtual void toggleVisible();
  // The per-frame step: nothing here; subclasses override it.
  virtual void update() {}

  // The close button's handler: the virtual destroy, so a subclass's runs.
  void close() { destroy(); }
  void resize(double width, double height);
  void reposition(double x, double y);
  // New limits apply at the next updateSize or bound.
  void updateBounds(const rt::Ref<platform::Rectangle>& bounds);
  void setVisible(bool value);
  void putOnTop();
  void loadSaveData();
  void initSaveData();
  void bound();
  void updateSize();
  int32_t get_id() const { return _id; }

  // Test-only: the window count back to 0.
  static void resetForTests() { WINDOW_AMOUNT = 0; }

 protected:
  void onMouseMove(const rt::Value& event);
  void onMouseDown(const rt::Value& event);
  void onMouseUp(const rt::Value& event);
  void init(const rt::Value& event);

  int32_t _width = 0;
  int32_t _height = 0;
  rt::Ref<platform::Rectangle> _bounds;
  rt::Ref<platform::Bitmap> _background;
  rt::Ref<platform::Bitmap> _header;
  rt::Ref<platform::Bitmap> _shadow;
  rt::Ref<platform::TextField> _title;
  rt::Ref<platform::Bitmap> _handle;
  rt::Ref<platform::Bitmap> _icon;
  rt::Ref<GxSystemButton> _closeButton;
  bool _overHeader = false;
  bool _overHandle = false;
  rt::Ref<platform::Point> _drag;
  bool _dragging = false;
  bool _resizing = false;
  bool _resizable = false;
  bool _closable = false;
  bool _alwaysOnTop = false;
  int32_t _id = 0;

 private:
  // The entry of this window in the saved list, growing the list to reach it.
  void writeSaveEntry(bool value);
  void removeStageListeners();

  // The stage init hooked the mouse listeners on, until destroy.
  rt::Ref<platform::Stage> _listenStage;
};

// The by-name constructor of a window class: the window's eight arguments
// with its defaults.
template <class W>
void describeWindowConstructor(rt::ClassBuilder<W>& c) {
  c.template constructor<std::string, rt::Ref<platform::BitmapData>, double, double, bool,
                         rt::Ref<platform::Rectangle>, bool, bool>(
      {rt::Value(), rt::Value(), 0, 0, true, rt::Value(), false, true});
}

}  // namespace gx

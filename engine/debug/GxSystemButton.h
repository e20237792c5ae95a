#pragma once
// The debugger's icon button. It dims by 0.2 while the pointer is over it and
// calls its handler when a press on it is released over it; in toggle mode
// it shows `toggled` by its opacity (0.3 toggled, else 1). Press and release
// are its own events, so a press whose release happened elsewhere stays
// outstanding until the next release over the button.
#include "engine/util/IGxDestroyable.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace gx {

class GxSystemButton : public platform::Sprite, public IGxDestroyable {
  GX_CLASS(GxSystemButton, platform::Sprite)
 public:
  rt::Ref<rt::Function> upHandler;  // belongs to the caller
  bool enabled = true;              // false: no hover, no toggle, no handler
  bool toggleMode = false;
  // Written through set_toggled by name in accessor mode; a plain write stores only.
  bool toggled = false;

  void construct(const rt::Ref<platform::BitmapData>& icon = nullptr, const rt::Ref<rt::Function>& upHandler = nullptr,
                 bool toggleMode = false);
  void changeIcon(const rt::Ref<platform::BitmapData>& icon);
  bool set_toggled(bool value);
  // Removes the four listeners and drops the picture and the handler; the
  // picture stays a child and the button stays in its parent.
  void destroy() override;

 private:
  void onMouseDown(const rt::Value& event);
  void onMouseUp(const rt::Value& event);
  void onMouseOver(const rt::Value& event);
  void onMouseOut(const rt::Value& event);
  template <class F>
  void eachListener(F f);

  rt::Ref<platform::Bitmap> _icon;
  bool _mouseDown = false;
};

}  // namespace gx

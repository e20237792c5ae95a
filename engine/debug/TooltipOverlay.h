#pragma once
// One tooltip box: a dark box around a line of text, hidden until the pointer
// enters its owner, then shown at the pointer + (MARGIN_X, MARGIN_Y) and kept
// on the stage; hidden again when the pointer leaves. Its content size is
// maxSize where positive, else the text's measured size; the box is 8 pixels
// larger each way. The owner's listeners bind the box weakly (the owner must
// not keep it alive); destroy, or else the destructor, takes them off. After
// destroy it no longer follows its owner and every operation does nothing.
#include <cstdint>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/text/TextField.h"

namespace gx {

class TooltipOverlay : public platform::Sprite {
  GX_CLASS(TooltipOverlay, platform::Sprite)
 public:
  static constexpr uint32_t BG_COLOR = 0xFF3A3A3Au;
  static constexpr double TEXT_ALPHA = 0.8;
  static constexpr int32_t MARGIN_X = 10;
  static constexpr int32_t MARGIN_Y = 10;

  rt::Ref<platform::TextField> textField;
  rt::Ref<platform::Sprite> owner;  // belongs to others
  rt::Ref<platform::Point> maxSize;

  void construct(const rt::Ref<platform::Sprite>& target, const std::string& text, double width = 0,
                 double height = 0);
  ~TooltipOverlay() override;
  void setText(const std::string& text);
  void resize(double width, double height);
  void reposition(double x, double y);
  void setVisible(bool value);
  void toggleVisible() { setVisible(!visible); }
  void putOnTop();
  void update() {}
  void updateSize();
  // Pushes the box back within the program's stage.
  void ensureOnScreen();
  void destroy();
  int32_t get_boxWidth() const { return _width; }
  int32_t get_boxHeight() const { return _height; }

 private:
  void handleMouseEvents(const rt::Value& event);
  rt::Ref<rt::Function> ownerListener();
  void unhookOwner();

  int32_t _width = 0;
  int32_t _height = 0;
  rt::Ref<platform::Bitmap> _background;
  rt::Ref<platform::Bitmap> _shadow;
};

}  // namespace gx

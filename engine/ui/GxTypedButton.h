#pragma once
// The clickable button: a sprite whose three looks (normal, highlighted,
// pressed) follow a small status machine driven by the mouse and touches,
// firing four events, with an optional label sprite drawn on top of it.
//
// One class for every label type: the label is held as a sprite, and the
// text button (GxButton) narrows it to a text sprite by name. The button is
// an input of its own (IGxInput over `input`) and a user-interface object
// (scroll factor 0, 0). Events fire last, after the button's state is
// complete, so a callback may destroy the button; the update then ends at
// once.
//
// The stage's "mouseUp" listener does not hold the button: destroy (or, as
// a last resort, the destructor) takes it off.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/GxInput.h"
#include "engine/input/GxPointer.h"
#include "engine/input/IGxInput.h"
#include "engine/render/GxSprite.h"
#include "engine/render/atlas/GxAtlas.h"
#include "engine/ui/GxButtonEvent.h"
#include "engine/util/IGxDestroyable.h"

namespace gx {

class GxTypedButton : public GxSprite, public IGxInput {
  GX_CLASS(GxTypedButton, GxSprite)
 public:
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t HIGHLIGHT = 1;
  static constexpr int32_t PRESSED = 2;
  static constexpr const char* DEFAULT_GRAPHIC = "gx/images/ui/button.png";

  rt::Ref<GxSprite> label;
  std::vector<rt::Ref<GxPoint>> labelOffsets;
  std::vector<double> labelAlphas;
  std::vector<std::string> statusAnimations;
  bool allowSwiping = true;
  std::vector<int32_t> mouseButtons;
  double maxInputMovement = std::numeric_limits<double>::infinity();
  int32_t status = NORMAL;
  rt::Ref<GxButtonEvent> onUp;
  rt::Ref<GxButtonEvent> onDown;
  rt::Ref<GxButtonEvent> onOver;
  rt::Ref<GxButtonEvent> onOut;

  ~GxTypedButton() override;
  void construct(double x = 0, double y = 0, rt::Ref<rt::Function> onClick = nullptr);

  // ---- The seven operations a derived button may change -------------------------
  virtual void loadDefaultGraphic();
  virtual void updateStatusAnimation();
  virtual void updateButton();
  virtual void onUpHandler();
  virtual void onDownHandler();
  virtual void onOverHandler();
  virtual void onOutHandler();

  // The old label is neither destroyed nor moved; it gets a scroll-factor
  // point of its own, so destroying it later leaves the button's alone.
  rt::Ref<GxSprite> set_label(rt::Ref<GxSprite> value);
  int32_t set_status(int32_t value);
  bool checkMouseOverlap();
  bool checkTouchOverlap();
  bool checkInput(const rt::Ref<GxPointer>& pointer, const rt::Ref<IGxInput>& input,
                  const rt::Ref<GxPoint>& pressPosition, const rt::Ref<GxCamera>& camera);
  void updateStatus(const rt::Ref<IGxInput>& input);
  void setupAnimation(const std::string& name, int32_t frameIndex);
  void updateLabelPosition();
  void updateLabelAlpha();
  void onUpEventListener(const rt::Value& event);
  // False when the atlas cannot hold the button's or the label's bitmap.
  bool stampOnAtlas(const rt::Ref<GxAtlas>& atlas);

  bool get_justReleased() override;
  bool get_released() override;
  bool get_pressed() override;
  bool get_justPressed() override;

  void update(double elapsed) override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  double set_alpha(double value) override;
  void destroy() override;

 protected:
  rt::Ref<GxSprite> _spriteLabel;
  rt::Ref<GxInput> input;
  rt::Ref<IGxInput> currentInput;
  int32_t lastStatus = -1;

  void graphicLoaded() override;
  // Destroyed (by a callback, say): the update stops touching fields.
  bool gone() const { return !input; }
  // The status as an index into one of the per-status arrays, or -1.
  int32_t statusIndex(size_t size) const { return status >= 0 && size_t(status) < size ? status : -1; }

 private:
  bool _listening = false;
  void stopListening();
  // One camera's pointers; false as soon as the button is gone.
  template <class Each>
  bool overEveryCamera(Each each);
};

}  // namespace gx

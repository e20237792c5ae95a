#pragma once
// The stage: the root of the display tree, the size of the window's drawable
// area, and where the application's OS events become kit events.
//
// Keys, text, wheel, touch and window events go to the stage; mouse buttons and
// moves go to the topmost hit object (else the stage) and bubble. The stage
// size is already new when "resize" fires.
#include "platform/app/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Event.h"

namespace platform {


struct StageScaleMode : public rt::Object {
  GX_CLASS(StageScaleMode, rt::Object)
 public:
  static const char* const EXACT_FIT;
  static const char* const NO_BORDER;
  static const char* const NO_SCALE;
  static const char* const SHOW_ALL;
};

struct StageAlign : public rt::Object {
  GX_CLASS(StageAlign, rt::Object)
 public:
  static const char* const TOP_LEFT;
};

struct StageDisplayState : public rt::Object {
  GX_CLASS(StageDisplayState, rt::Object)
 public:
  static const char* const NORMAL;
  static const char* const FULL_SCREEN;
  static const char* const FULL_SCREEN_INTERACTIVE;
};

class Stage : public DisplayObjectContainer, public FrameClient {
  GX_CLASS(Stage, DisplayObjectContainer)
 public:
  ~Stage() override;

  // Stored; only NO_SCALE and TOP_LEFT behave (no scaling, origin top left).
  std::string scaleMode = StageScaleMode::NO_SCALE;
  std::string align = StageAlign::TOP_LEFT;
  rt::Ref<Window> window;

  // A stage without an application (tests of the tree) is 0 × 0.
  void construct(const rt::Ref<Application>& application = nullptr);

  int32_t get_stageWidth() const { return width_; }
  int32_t get_stageHeight() const { return height_; }
  double get_frameRate() const { return frameRate_; }
  // Zero, negative and non-finite rates are ignored.
  double set_frameRate(double rate);
  const std::string& get_displayState() const { return displayState_; }
  // NORMAL, FULL_SCREEN or FULL_SCREEN_INTERACTIVE (desktop full screen);
  // a change sends "fullScreen", then "resize". Other texts are ignored.
  std::string set_displayState(std::string state);

  double pointerX() const { return pointerX_; }
  double pointerY() const { return pointerY_; }
  // The object a pointer at (x, y) targets: the topmost hit, else the stage.
  DisplayObject* hitTestPointer(double x, double y);
  // Takes a new drawable size; sends "resize" when it changed.
  void resizeTo(int32_t width, int32_t height);

  void onOsEvent(const OsEvent& event) override;
  void onEnterFrame() override;

 private:
  void dispatchKey(const OsEvent& event);
  void dispatchMouse(const char* type, int32_t delta = 0);
  void updateOver();
  // The object under the pointer; the stage itself is not held (it would hold itself).
  DisplayObject* over() { return overStage_ ? this : over_.get(); }
  void setOver(DisplayObject* target);
  void dispatchSimple(const char* type);

  rt::Ref<Application> application_;
  rt::Ref<Event> enterFrame_;
  rt::Ref<DisplayObject> over_;
  std::string displayState_ = StageDisplayState::NORMAL;
  int32_t width_ = 0;
  int32_t height_ = 0;
  double frameRate_ = 60;
  double pointerX_ = 0;
  double pointerY_ = 0;
  uint16_t modifiers_ = 0;
  bool leftDown_ = false;
  bool overStage_ = false;
};

}  // namespace platform

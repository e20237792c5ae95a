#pragma once
// The scale-and-rotate tool. While in use it takes the first selected object
// that is on screen (when that is a sprite) and puts four markers on the
// corners of its hitbox grown by OUTLINE_PADDING, turned with the sprite: the
// top-left one rotates, top-right scales x, bottom-right both axes,
// bottom-left y. A press within MARKER_INTERACTION_DISTANCE of a marker drags
// it; a tooltip shows the new size or angle at the debugger's precision.
//
// Positions are relative to the default camera's scroll. A state switch drops
// the target (the listener is taken off in destroy), and so does an update or
// draw that finds the target destroyed by other code.
#include <string>
#include <vector>

#include "engine/debug/TooltipOverlay.h"
#include "engine/debug/interaction/Tool.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxSprite.h"
#include "platform/bitmap/Graphics.h"

namespace gx {

class Transform : public Tool {
  GX_CLASS(Transform, Tool)
 public:
  static constexpr int32_t OUTLINE_PADDING = 5;
  static constexpr int32_t MARKER_SIZE = 3;
  static constexpr int32_t MARKER_INTERACTION_DISTANCE = 5;
  static constexpr int32_t RESIZE_STEP = 10;
  static constexpr const char* CURSOR_ROTATE = "transformRotate";
  static constexpr const char* CURSOR_SCALE_X = "transformScaleX";
  static constexpr const char* CURSOR_SCALE_Y = "transformScaleY";
  static constexpr const char* CURSOR_SCALE_XY = "transformScaleXY";
  static constexpr int32_t MARKER_ROTATE = 0;
  static constexpr int32_t MARKER_SCALE_X = 1;
  static constexpr int32_t MARKER_SCALE_XY = 2;
  static constexpr int32_t MARKER_SCALE_Y = 3;

  void construct();
  ~Transform() override;
  Tool* init(Interaction* brain) override;
  void update() override;
  // On the blit surface only: nothing in tile mode.
  void draw() override;
  void activate() override;
  void deactivate() override;
  // Takes the state-switch listener off.
  void destroy() override;

  void updateTargetArea();
  void startAction(int32_t marker);
  void stopAction();
  static std::string getCursorNameByMarker(int32_t marker);
  void handleInteractionsWithMarkersUI();
  static std::string formatFloat(double value);
  void showTooltip(const std::string& text);
  void updateScaleActionDirection();
  void updateScaleAction();
  void updateRotateAction();
  void updateAction();
  void updateMarkersPosition();
  void updateMarkersRotation(double width, double height);
  void drawTargetAreaOutline(const rt::Ref<platform::Graphics>& graphics);
  void drawMarkers(const rt::Ref<platform::Graphics>& graphics);

  const rt::Ref<GxSprite>& target() const { return _target; }
  const std::vector<rt::Ref<GxPoint>>& markers() const { return _markers; }

 private:
  void clearTarget() { _target = nullptr; }
  // The target, unless other code destroyed it (it is then dropped).
  bool hasLiveTarget();
  double scrollX() const;
  double scrollY() const;

  rt::Ref<GxPoint> _actionTargetStartScale;
  double _actionTargetStartAngle = 0;
  rt::Ref<GxPoint> _actionStartPoint;
  bool _actionHappening = false;
  int32_t _actionMarker = -1;
  rt::Ref<GxPoint> _actionScaleDirection;
  rt::Ref<TooltipOverlay> _tooltip;
  std::vector<rt::Ref<GxPoint>> _markers;
  rt::Ref<GxSprite> _target;
  rt::Ref<GxRect> _targetArea;
  rt::Ref<GxPoint> _mouseCursor;
  // The state-switch listener, held so that destroy can take it off.
  rt::Ref<rt::Function> _onStateSwitch;
};

}  // namespace gx

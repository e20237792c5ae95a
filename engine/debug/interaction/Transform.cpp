/*
 * Lets the user scale or rotate one selected sprite by dragging markers around it. activate picks
 * the target; update then converts the pointer to camera-relative coordinates, lays out the
 * markers, looks for a press on one of them and carries on a running drag, in that order, since
 * each step uses the results of the one before. startAction records the starting values, and a
 * scale drag works from these and not from the previous frame, so rounding does not build up. draw
 * shows the markers as the last update placed them.
 */
#include "engine/debug/interaction/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/debug/DebuggerBitmaps.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/Tooltip.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/math/GxAngle.h"
#include "engine/math/GxMath.h"
#include "engine/render/GxCamera.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {
constexpr double kDegreesToRadians = std::numbers::pi / 180;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// The outline's and the markers' stroke.
void markerLine(platform::Graphics& g) {
  // The cast keeps the bit pattern of the unsigned colour, which is too large for a positive
  // int32_t.
  g.lineStyle(0.9, int32_t(kMagenta), 1.0, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::SQUARE,
              platform::JointStyle::ROUND, 3);
}
}  // namespace

// The marker list stays empty until init fills it, which is why the methods that index it check
// for four entries first.
void Transform::construct() {
  _mouseCursor = rt::New<GxPoint>(0.0, 0.0);
  _targetArea = rt::New<GxRect>(0.0, 0.0, 0.0, 0.0);
  _markers.clear();
  _actionScaleDirection = rt::New<GxPoint>(0.0, 0.0);
  _actionStartPoint = rt::New<GxPoint>(0.0, 0.0);
  _actionTargetStartScale = rt::New<GxPoint>(0.0, 0.0);
  _actionMarker = -1;
  Tool::construct();
}

// Covers a tool freed without destroy. After destroy the listener is null and nothing is left to
// do here.
Transform::~Transform() {
  if (_onStateSwitch && GxG::signals) GxG::signals->preStateSwitch->remove(_onStateSwitch);
}

Tool* Transform::init(Interaction* brain) {
  Tool::init(brain);
  _name = "Transform";
  setButton(rt::classValueOf<GraphicTransformTool>());
  setCursor(rt::New<GraphicTransformCursorDefault>(0, 0));
  if (brain) {
    // The names registered here are the ones getCursorNameByMarker returns; a marker cursor
    // missing from this list could not be found by its name.
    brain->registerCustomCursor(CURSOR_ROTATE, rt::New<GraphicTransformCursorRotate>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_X, rt::New<GraphicTransformCursorScaleX>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_Y, rt::New<GraphicTransformCursorScaleY>(0, 0));
    brain->registerCustomCursor(CURSOR_SCALE_XY, rt::New<GraphicTransformCursorScaleXY>(0, 0));
  }
  // This tooltip is given no owner to watch; showTooltip and stopAction show and hide it by hand.
  _tooltip = Tooltip::add(nullptr, "");
  _tooltip->textField->set_wordWrap(false);
  // One point for each of the MARKER_ constants, which serve as indices into this list.
  for (int32_t i = 0; i < 4; ++i) _markers.push_back(rt::New<GxPoint>(0.0, 0.0));
  // Called once the tooltip exists, so that it starts out hidden.
  stopAction();
  // Weak: the signal must not keep the tool alive; destroy or the destructor
  // takes it off.
  _onStateSwitch = rt::bindWeak(this, &Transform::clearTarget);
  if (GxG::signals) GxG::signals->preStateSwitch->add(_onStateSwitch);
  return this;
}

void Transform::destroy() {
  if (_onStateSwitch && GxG::signals) GxG::signals->preStateSwitch->remove(_onStateSwitch);
  // Cleared so that the destructor does not try to remove the listener a second time.
  _onStateSwitch = nullptr;
  Tool::destroy();
}

bool Transform::hasLiveTarget() {
  // A missing scrollFactor is taken as the sign of a destroyed object. The reference itself stays
  // non-null in that case, so testing _target alone would not be enough.
  if (_target && !_target->scrollFactor) _target = nullptr;
  return bool(_target);
}

double Transform::scrollX() const { return GxG::camera ? GxG::camera->scroll->x : 0; }
double Transform::scrollY() const { return GxG::camera ? GxG::camera->scroll->y : 0; }

// Starts from no target, so a sprite from an earlier use is not kept when the selection is now
// empty or off screen.
void Transform::activate() {
  _target = nullptr;
  if (!_brain || !_brain->selectedItems || _brain->selectedItems->length == 0) return;
  const rt::Ref<GxTypedGroup<GxObject>> selection = _brain->selectedItems;
  for (size_t i = 0; selection->members && i < selection->members->size(); ++i) {
    rt::Ref<GxObject> object(dynamic_cast<GxObject*>((*selection->members)[i].get()));
    // Objects already destroyed or out of view are passed over, and the search goes on to the next
    // one.
    if (!object || !object->scrollFactor || !object->isOnScreen()) continue;
    // The cast gives null for an object that is not a sprite. The search ends here all the same,
    // leaving the tool without a target.
    _target = rt::Ref<GxSprite>(dynamic_cast<GxSprite*>(object.get()));
    break;
  }
  // The window's own selection drawing is switched off while this tool draws its outline;
  // deactivate switches it on again.
  _brain->shouldDrawItemsSelection = false;
}

void Transform::deactivate() {
  if (_brain) _brain->shouldDrawItemsSelection = true;
}

void Transform::update() {
  if (!isActive() || !hasLiveTarget() || !_brain->gxPointer) return;
  // Markers and target area are relative to the camera scroll, so the pointer must be too before
  // distances are measured.
  _mouseCursor->set_x(_brain->gxPointer->x - scrollX());
  _mouseCursor->set_y(_brain->gxPointer->y - scrollY());
  updateTargetArea();
  updateMarkersPosition();
  handleInteractionsWithMarkersUI();
  if (!_actionHappening) return;
  // Runs before the release is handled, so the pointer's last movement still counts. On the frame
  // of the press it runs as well, with no travel yet.
  updateAction();
  if (_brain->pointerJustReleased) stopAction();
}

void Transform::updateTargetArea() {
  if (!_target) {
    _targetArea->set(0, 0, 0, 0);
    return;
  }
  _targetArea->set(_target->x - scrollX(), _target->y - scrollY(), _target->get_width(), _target->get_height());
}

// Works out the corners without rotation, then turns them if the sprite has an angle. A target
// area at (100, 50) of 40 by 20 gives left 95, top 45, width 50 and height 30, so the markers lie
// at (95, 45), (145, 45), (145, 75) and (95, 75).
void Transform::updateMarkersPosition() {
  if (_markers.size() < 4) return;
  const double left = _targetArea->x - OUTLINE_PADDING, top = _targetArea->y - OUTLINE_PADDING;
  const double width = _targetArea->width + 2 * OUTLINE_PADDING, height = _targetArea->height + 2 * OUTLINE_PADDING;
  _markers[MARKER_ROTATE]->set(left, top);
  _markers[MARKER_SCALE_X]->set(left + width, top);
  _markers[MARKER_SCALE_XY]->set(left + width, top + height);
  _markers[MARKER_SCALE_Y]->set(left, top + height);
  if (_target && _target->angle != 0) updateMarkersRotation(width, height);
}

// Expects the markers still unrotated, with width and height including the padding: the centre is
// derived from marker 0 as the top-left corner, and is taken before the loop moves that marker.
// For the corners (95, 45) to (145, 75) the centre is (120, 60), and at 90 degrees marker 0 goes
// to about (135, 35).
void Transform::updateMarkersRotation(double width, double height) {
  if (!_target || _markers.size() < 4) return;
  const double r = kDegreesToRadians * _target->angle;
  const double cos = GxMath::fastCos(r), sin = GxMath::fastSin(r);
  const double cx = _markers[0]->x + width * 0.5, cy = _markers[0]->y + height * 0.5;
  for (const rt::Ref<GxPoint>& m : _markers) {
    const double dx = m->x - cx, dy = m->y - cy;
    m->set(cx + dx * cos - dy * sin, cy + dx * sin + dy * cos);
  }
}

void Transform::handleInteractionsWithMarkersUI() {
  // During a drag the cursor stays that of the grabbed marker, even when the pointer leaves it,
  // and no second drag can start.
  if (_actionHappening || !_brain) return;
  std::string cursorName;
  for (int32_t i = 0; i < int32_t(_markers.size()); ++i) {
    // A distance of exactly MARKER_INTERACTION_DISTANCE still counts as a hit.
    if (_mouseCursor->distanceTo(_markers[size_t(i)]) > MARKER_INTERACTION_DISTANCE) continue;
    cursorName = getCursorNameByMarker(i);
    // A press takes the first marker in reach and ends the search. While merely hovering the loop
    // goes on, so with several in reach the last one sets the cursor.
    if (_brain->pointerJustPressed) {
      startAction(i);
      break;
    }
  }
  if (cursorName.empty()) useDefaultCursor();
  else setCursorInUse(cursorName);
}

std::string Transform::getCursorNameByMarker(int32_t marker) {
  switch (marker) {
    case MARKER_ROTATE: return CURSOR_ROTATE;
    case MARKER_SCALE_X: return CURSOR_SCALE_X;
    case MARKER_SCALE_XY: return CURSOR_SCALE_XY;
    case MARKER_SCALE_Y: return CURSOR_SCALE_Y;
    // The empty name makes the caller go back to the tool's own cursor.
    default: return "";
  }
}

void Transform::startAction(int32_t marker) {
  if (_actionHappening || !_target || !_brain || !_brain->gxPointer || _markers.empty()) return;
  _actionMarker = marker;
  _actionHappening = true;
  _actionStartPoint->set(_brain->gxPointer->x - scrollX(), _brain->gxPointer->y - scrollY());
  _actionTargetStartAngle = GxAngle::angleBetweenPoint(_target, _markers[MARKER_ROTATE], true);
  // The two numbers are copied, because the sprite's scale point changes during the drag while
  // these must stay at the starting value.
  _actionTargetStartScale->set(_target->scale->x, _target->scale->y);
}

// Ends the drag and leaves the sprite as it is. It is harmless with no drag running, and init
// relies on that.
void Transform::stopAction() {
  _actionHappening = false;
  _actionMarker = -1;
  if (_tooltip) _tooltip->setVisible(false);
}

void Transform::updateAction() {
  if (!_actionHappening || _actionMarker < 0) return;
  if (_actionMarker == MARKER_ROTATE) updateRotateAction();
  else updateScaleAction();
}

// Gives 1 or -1 for each axis and never 0; no travel counts as 1, where the distance of 0 cancels
// it anyway.
void Transform::updateScaleActionDirection() {
  _actionScaleDirection->set_x(_mouseCursor->x - _actionStartPoint->x >= 0 ? 1 : -1);
  _actionScaleDirection->set_y(_mouseCursor->y - _actionStartPoint->y >= 0 ? 1 : -1);
}

void Transform::updateScaleAction() {
  if (!_target) return;
  updateScaleActionDirection();
  // Every RESIZE_STEP pixels of travel change the scale by 1. From a scale of 1, a drag of 25
  // pixels to the right adds 2.5 and gives 3.5, and one of 5 to the left gives 0.5.
  const double dx = std::fabs(_mouseCursor->x - _actionStartPoint->x) * _actionScaleDirection->x / RESIZE_STEP;
  const double dy = std::fabs(_mouseCursor->y - _actionStartPoint->y) * _actionScaleDirection->y / RESIZE_STEP;
  // The corner marker passes both tests and so changes both axes; the other two change one each.
  if (_actionMarker == MARKER_SCALE_X || _actionMarker == MARKER_SCALE_XY)
    _target->scale->set_x(_actionTargetStartScale->x + dx);
  if (_actionMarker == MARKER_SCALE_XY || _actionMarker == MARKER_SCALE_Y)
    _target->scale->set_y(_actionTargetStartScale->y + dy);
  // Must follow the scale change, since the tooltip below and the next target area read the
  // sprite's width and height.
  _target->updateHitbox();
  // Half the frame size puts the origin at the middle of the frame.
  _target->origin->set(_target->frameWidth * 0.5, _target->frameHeight * 0.5);
  showTooltip("w: " + formatFloat(_target->get_width()) + "\nh: " + formatFloat(_target->get_height()));
}

void Transform::updateRotateAction() {
  if (!_target || !_brain || !_brain->gxPointer) return;
  const double a = GxAngle::angleBetweenPoint(_target, _brain->gxPointer, true);
  _target->set_angle(a - _actionTargetStartAngle);
  showTooltip("deg: " + formatFloat(_target->angle) + "\nrad: " + formatFloat(kDegreesToRadians * _target->angle));
}

// Rounds to the debugger's precision, or to 3 places when there is no debugger: 1.23456 then gives
// 1.235.
std::string Transform::formatFloat(double value) {
  const int32_t precision = GxG::debugger ? GxG::debugger->precision : 3;
  return rt::numberToString(GxMath::roundDecimal(value, precision));
}

void Transform::showTooltip(const std::string& text) {
  if (!_tooltip || !_target) return;
  if (!_tooltip->visible) _tooltip->setVisible(true);
  // Set again on each call, so the tooltip follows the sprite's position and the camera.
  _tooltip->x = _target->x - scrollX();
  _tooltip->y = _target->y - scrollY();
  _tooltip->setText(text);
}

void Transform::draw() {
  rt::Ref<platform::Graphics> graphics = _brain ? _brain->getDebugGraphics() : nullptr;
  // The target is checked again because other code may have destroyed it since the last update.
  if (!graphics || !hasLiveTarget() || !isActive()) return;
  drawTargetAreaOutline(graphics);
  drawMarkers(graphics);
}

void Transform::drawTargetAreaOutline(const rt::Ref<platform::Graphics>& graphics) {
  if (!graphics || _markers.size() < 4) return;
  markerLine(*graphics);
  graphics->moveTo(_markers[0]->x, _markers[0]->y);
  // The marker indices run around the rectangle, so joining them in order gives its outline. In
  // any other order the lines would cross.
  for (const rt::Ref<GxPoint>& m : _markers) graphics->lineTo(m->x, m->y);
  graphics->lineTo(_markers[0]->x, _markers[0]->y);
}

void Transform::drawMarkers(const rt::Ref<platform::Graphics>& graphics) {
  if (!graphics || _markers.size() < 4) return;
  markerLine(*graphics);
  graphics->beginFill(int32_t(kMagenta), 1);
  graphics->drawCircle(_markers[MARKER_ROTATE]->x, _markers[MARKER_ROTATE]->y, 2.7);
  // Dividing by 2.0 keeps the half at 1.5; an integer division would give 1 and put the squares
  // off centre.
  constexpr double half = MARKER_SIZE / 2.0;
  // Starts at 1 because marker 0, the rotation one, has been drawn as a circle.
  for (size_t i = 1; i < _markers.size(); ++i)
    graphics->drawRect(_markers[i]->x - half, _markers[i]->y - half, MARKER_SIZE, MARKER_SIZE);
  graphics->endFill();
}

GX_DEFINE_CLASS(Transform, "gx.system.debug.interaction.tools.Transform") {
  c.field("_actionTargetStartScale", &Transform::_actionTargetStartScale)
      .field("_actionTargetStartAngle", &Transform::_actionTargetStartAngle)
      .field("_actionStartPoint", &Transform::_actionStartPoint)
      .field("_actionHappening", &Transform::_actionHappening)
      .field("_actionMarker", &Transform::_actionMarker)
      .field("_actionScaleDirection", &Transform::_actionScaleDirection)
      .field("_tooltip", &Transform::_tooltip)
      .field("_markers", &Transform::_markers)
      .field("_target", &Transform::_target)
      .field("_targetArea", &Transform::_targetArea)
      .field("_mouseCursor", &Transform::_mouseCursor)
      .staticGetter("OUTLINE_PADDING", [] { return OUTLINE_PADDING; })
      .staticGetter("MARKER_SIZE", [] { return MARKER_SIZE; })
      .staticGetter("MARKER_INTERACTION_DISTANCE", [] { return MARKER_INTERACTION_DISTANCE; })
      .staticGetter("RESIZE_STEP", [] { return RESIZE_STEP; })
      .staticGetter("CURSOR_ROTATE", [] { return std::string(CURSOR_ROTATE); })
      .staticGetter("CURSOR_SCALE_X", [] { return std::string(CURSOR_SCALE_X); })
      .staticGetter("CURSOR_SCALE_Y", [] { return std::string(CURSOR_SCALE_Y); })
      .staticGetter("CURSOR_SCALE_XY", [] { return std::string(CURSOR_SCALE_XY); })
      .staticGetter("MARKER_ROTATE", [] { return MARKER_ROTATE; })
      .staticGetter("MARKER_SCALE_X", [] { return MARKER_SCALE_X; })
      .staticGetter("MARKER_SCALE_XY", [] { return MARKER_SCALE_XY; })
      .staticGetter("MARKER_SCALE_Y", [] { return MARKER_SCALE_Y; })
      .method("updateTargetArea", &Transform::updateTargetArea)
      .method("startAction", &Transform::startAction)
      .method("stopAction", &Transform::stopAction)
      .staticMethod("getCursorNameByMarker", &Transform::getCursorNameByMarker)
      .method("handleInteractionsWithMarkersUI", &Transform::handleInteractionsWithMarkersUI)
      .staticMethod("formatFloat", &Transform::formatFloat)
      .method("showTooltip", &Transform::showTooltip)
      .method("updateScaleActionDirection", &Transform::updateScaleActionDirection)
      .method("updateScaleAction", &Transform::updateScaleAction)
      .method("updateRotateAction", &Transform::updateRotateAction)
      .method("updateAction", &Transform::updateAction)
      .method("updateMarkersPosition", &Transform::updateMarkersPosition)
      .method("updateMarkersRotation", &Transform::updateMarkersRotation)
      .method("drawTargetAreaOutline", &Transform::drawTargetAreaOutline)
      .method("drawMarkers", &Transform::drawMarkers)
      .constructor<>();
}

}  // namespace gx

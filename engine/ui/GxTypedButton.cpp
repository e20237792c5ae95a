/*
 * Turns pointer input over a sprite into three looks and four events, and carries a label along
 * with the sprite. Each update of a visible button tests the mouse and, without a hit, the
 * touches, camera by camera. checkInput passes a hit to updateStatus, which starts a press or
 * hover, and updateButton then decides on a click or a leave. The handlers set the status, which
 * selects the label's alpha and offset and the animation from parallel tables. A mouse-up event
 * from the stage can also finish a press. Callbacks may destroy the button, so callers test gone()
 * after them.
 */
#include "engine/ui/GxTypedButton.h"

#include "engine/core/GxG.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxMouseButton.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchManager.h"
#include "engine/render/GxCamera.h"
#include "engine/render/atlas/GxNode.h"
#include "engine/util/GxDestroyUtil.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"

namespace gx {

GxTypedButton::~GxTypedButton() { stopListening(); }

void GxTypedButton::construct(double x0, double y0, rt::Ref<rt::Function> onClick) {
  // Differs from the statuses the handlers set, so the first visible update always chooses an
  // animation.
  lastStatus = -1;
  // Infinity switches off the movement test in checkInput.
  maxInputMovement = std::numeric_limits<double>::infinity();
  mouseButtons = {-1};
  allowSwiping = true;
  statusAnimations = {"normal", "highlight", "pressed"};
  // These tables and the next are indexed by status: the label is dimmest when pressed, and its
  // pressed offset is one pixel lower.
  labelAlphas = {0.8, 1.0, 0.5};
  labelOffsets = {GxPoint::get(0, 0), GxPoint::get(0, 0), GxPoint::get(0, 1)};
  GxSprite::construct(x0, y0);
  loadDefaultGraphic();
  onUp = rt::New<GxButtonEvent>(std::move(onClick));
  onDown = rt::New<GxButtonEvent>();
  onOver = rt::New<GxButtonEvent>();
  onOut = rt::New<GxButtonEvent>();
  set_status(NORMAL);
  // A point of its own, apart from the button: the label shares it, and a
  // label naming a helper inside the button would hold the button that holds
  // the label.
  scrollFactor = GxPoint::get(0, 0);
  if (rt::Ref<platform::Stage> stage = GxG::get_stage()) {
    stage->addEventListener(platform::MouseEvent::MOUSE_UP, rt::bindWeak(this, &GxTypedButton::onUpEventListener));
    _listening = true;
  }
  input = rt::New<GxInput>(0);
}

void GxTypedButton::stopListening() {
  // The flag makes repeated calls harmless: destroy() and the destructor both come here, and a
  // button built without a stage has nothing to remove.
  if (!_listening) return;
  _listening = false;
  // The listener is bound anew here, so the removal relies on two weak bindings of the same object
  // and method comparing equal.
  if (rt::Ref<platform::Stage> stage = GxG::get_stage())
    stage->removeEventListener(platform::MouseEvent::MOUSE_UP,
                               rt::bindWeak(this, &GxTypedButton::onUpEventListener));
}

// ---- Looks -------------------------------------------------------------------------

void GxTypedButton::loadDefaultGraphic() { loadGraphic(rt::Value(DEFAULT_GRAPHIC), true, 80, 20); }

void GxTypedButton::graphicLoaded() {
  GxSprite::graphicLoaded();
  setupAnimation("normal", NORMAL);
  setupAnimation("highlight", HIGHLIGHT);
  setupAnimation("pressed", PRESSED);
}

void GxTypedButton::setupAnimation(const std::string& name, int32_t frameIndex) {
  if (!animation) return;
  // A graphic with too few frames falls back to its last one: index 2 with one frame gives min(2,
  // 0) = 0. With no frames the outer max still yields 0.
  frameIndex = std::max(0, std::min(frameIndex, numFrames - 1));
  auto frames = rt::New<rt::Array>();
  frames->items.push_back(rt::Value(frameIndex));
  animation->add(name, frames);
}

void GxTypedButton::updateStatusAnimation() {
  if (!animation) return;
  int32_t i = statusIndex(statusAnimations.size());
  // A negative index means that the status has no name in the table, so no animation name is
  // played.
  if (i < 0) animation->play(std::nullopt);
  else animation->play(statusAnimations[size_t(i)]);
}

// ---- The per-update input test --------------------------------------------------

void GxTypedButton::update(double elapsed) {
  GxSprite::update(elapsed);
  // destroy() sets input to null, so each step that may run a callback is followed by a gone()
  // test before anything below uses it.
  if (gone()) return;
  if (visible) {
    updateButton();
    if (gone()) return;
    // Comparing with lastStatus plays an animation only on a change instead of asking for it on
    // every update. A hidden button skips this, and catches up once visible.
    if (status != lastStatus) {
      updateStatusAnimation();
      lastStatus = status;
    }
  }
  input->update();
}

void GxTypedButton::updateButton() {
  bool overlap = checkMouseOverlap();
  if (gone()) return;
  if (!overlap) {
    overlap = checkTouchOverlap();
    if (gone()) return;
  }
  // A click needs the release of the tracked input while it is over the button. onUpHandler then
  // resets the status and currentInput, so the leave test below does not normally fire as well.
  if (currentInput && currentInput->get_justReleased() && overlap) {
    onUpHandler();
    if (gone()) return;
  }
  if (status != NORMAL && (!overlap || (currentInput && currentInput->get_justReleased()))) onOutHandler();
}

// Runs the test for each camera and does not stop at the first hit, so a result of true means at
// least one matched. It ends early only when a callback has destroyed the button. Without a camera
// list nothing overlaps.
template <class Each>
bool GxTypedButton::overEveryCamera(Each each) {
  bool overlap = false;
  rt::Ref<rt::Array> list = get_cameras();
  if (!list) return false;
  std::vector<rt::Value> scratch;
  const std::vector<rt::Value>& items = list->walk(scratch);
  for (size_t i = 0; i < items.size() && !gone(); ++i) {
    rt::Ref<GxCamera> camera(items[i].as<GxCamera>());
    if (camera && each(camera)) overlap = true;
  }
  return overlap;
}

bool GxTypedButton::checkMouseOverlap() {
  rt::Ref<GxMouse> mouse = GxG::mouse;
  if (!mouse) return false;
  return overEveryCamera([&](const rt::Ref<GxCamera>& camera) {
    bool overlap = false;
    // All the listed buttons are tested even after a hit, so a press of a later one can still
    // become currentInput.
    for (size_t i = 0; i < mouseButtons.size() && !gone(); ++i) {
      rt::Ref<GxMouseButton> button = GxMouseButton::getByID(mouseButtons[i]);
      if (button && checkInput(mouse, rt::Ref<IGxInput>(button.get()), button->justPressedPosition, camera))
        overlap = true;
    }
    return overlap;
  });
}

bool GxTypedButton::checkTouchOverlap() {
  rt::Ref<GxTouchManager> touches = GxG::touches;
  if (!touches) return false;
  return overEveryCamera([&](const rt::Ref<GxCamera>& camera) {
    bool overlap = false;
    // By index: a callback may change the list.
    for (size_t i = 0; i < touches->list.size() && !gone(); ++i) {
      rt::Ref<GxTouch> touch = touches->list[i];
      if (checkInput(touch, rt::Ref<IGxInput>(touch.get()), touch->justPressedPosition, camera)) overlap = true;
    }
    return overlap;
  });
}

bool GxTypedButton::checkInput(const rt::Ref<GxPointer>& pointer, const rt::Ref<IGxInput>& in,
                               const rt::Ref<GxPoint>& pressPosition, const rt::Ref<GxCamera>& camera) {
  if (maxInputMovement != std::numeric_limits<double>::infinity()) {
    // The distance runs from the press position to the present screen position. With a limit of
    // 10, a press at (0, 0) now at (9, 12) has moved 15: the tracked input is dropped and this
    // test fails, so updateButton no longer sees its release as a click. Other inputs are not held
    // to the limit.
    double d = pressPosition->distanceTo(pointer->getScreenPosition(nullptr, GxPoint::weak()));
    if (d > maxInputMovement && in.get() == currentInput.get()) {
      currentInput = nullptr;
      return false;
    }
  }
  pointer->getWorldPosition(camera, _point);
  if (!overlapsPoint(_point, true, camera)) return false;
  // This may run a callback that destroys the button, so nothing after it touches the members.
  updateStatus(in);
  return true;
}

void GxTypedButton::updateStatus(const rt::Ref<IGxInput>& in) {
  // A new press is taken in every status and becomes the tracked input. Otherwise only a button at
  // NORMAL reacts, which keeps a resting or held pointer from firing onOver or onDown on each
  // update.
  if (in->get_justPressed()) {
    currentInput = in;
    onDownHandler();
  } else if (status == NORMAL) {
    // With swiping allowed, an input pressed elsewhere and dragged onto the button presses it too,
    // but without becoming currentInput.
    if (allowSwiping && in->get_pressed()) onDownHandler();
    else onOverHandler();
  }
}

// ---- Transitions -------------------------------------------------------------------

void GxTypedButton::onUpHandler() {
  // The state is settled before the event fires, because the callback may destroy the button or
  // start something that reads its status. The other handlers keep the same order.
  set_status(NORMAL);
  input->release();
  currentInput = nullptr;
  if (rt::Ref<GxButtonEvent> e = onUp) e->fire();
}

void GxTypedButton::onDownHandler() {
  set_status(PRESSED);
  input->press();
  if (rt::Ref<GxButtonEvent> e = onDown) e->fire();
}

void GxTypedButton::onOverHandler() {
  // Without an enabled mouse there is no hover: the button stays at NORMAL and onOver does not
  // fire.
  if (!GxG::mouse || !GxG::mouse->enabled) {
    set_status(NORMAL);
    return;
  }
  set_status(HIGHLIGHT);
  if (rt::Ref<GxButtonEvent> e = onOver) e->fire();
}

void GxTypedButton::onOutHandler() {
  // currentInput is left set, so a press that slides off and comes back while held can still end
  // in a click.
  set_status(NORMAL);
  input->release();
  if (rt::Ref<GxButtonEvent> e = onOut) e->fire();
}

void GxTypedButton::onUpEventListener(const rt::Value&) {
  // Requiring PRESSED keeps one release from clicking twice: whichever path runs first, this one
  // or updateButton, leaves the status at NORMAL and currentInput null.
  if (!gone() && visible && exists && active && status == PRESSED) onUpHandler();
}

// ---- Label ---------------------------------------------------------------------------

rt::Ref<GxSprite> GxTypedButton::set_label(rt::Ref<GxSprite> value) {
  // The outgoing label shares the button's scroll-factor point, so it gets a copy with the same
  // values; otherwise later changes to the button's point would still move it.
  if (label && label != value && label->scrollFactor == scrollFactor && scrollFactor)
    label->scrollFactor = GxPoint::get(scrollFactor->x, scrollFactor->y);
  if (value && scrollFactor && value->scrollFactor != scrollFactor) {
    // The new label's own point goes back to the pool before the shared one takes its place, so
    // that scroll changes on the button reach the label too.
    if (value->scrollFactor) value->scrollFactor->put();
    value->scrollFactor = scrollFactor;
  }
  label = value;
  _spriteLabel = value;
  // Only the position is applied at once; the alpha waits for the next set_status or set_alpha.
  updateLabelPosition();
  return value;
}

int32_t GxTypedButton::set_status(int32_t value) {
  status = value;
  // The label's alpha changes here, while the animation follows in the next visible update.
  updateLabelAlpha();
  return value;
}

void GxTypedButton::updateLabelPosition() {
  int32_t i = statusIndex(labelOffsets.size());
  if (!_spriteLabel || i < 0) return;
  // Rounding comes before the offset: with pixel-perfect placement, y = 10.6 and an offset of 1
  // put the label at 11.
  double bx = pixelPerfectPosition ? std::floor(x) : x;
  double by = pixelPerfectPosition ? std::floor(y) : y;
  _spriteLabel->set_x(bx + labelOffsets[size_t(i)]->x);
  _spriteLabel->set_y(by + labelOffsets[size_t(i)]->y);
}

void GxTypedButton::updateLabelAlpha() {
  int32_t i = statusIndex(labelAlphas.size());
  // The factors multiply: a button alpha of 0.5 and a status factor of 0.8 give the label 0.4.
  if (_spriteLabel && i >= 0) _spriteLabel->set_alpha(alpha * labelAlphas[size_t(i)]);
}

double GxTypedButton::set_x(double value) {
  GxSprite::set_x(value);
  // Must follow the base setter, since the label is placed from the stored x.
  updateLabelPosition();
  return x;
}

double GxTypedButton::set_y(double value) {
  GxSprite::set_y(value);
  updateLabelPosition();
  return y;
}

double GxTypedButton::set_alpha(double value) {
  GxSprite::set_alpha(value);
  updateLabelAlpha();
  return alpha;
}

// ---- Input state --------------------------------------------------------------

bool GxTypedButton::get_justReleased() { return input && input->get_justReleased(); }
// With no input, as after destroy(), the button reads as released and the other three states as
// false.
bool GxTypedButton::get_released() { return !input || input->get_released(); }
bool GxTypedButton::get_pressed() { return input && input->get_pressed(); }
bool GxTypedButton::get_justPressed() { return input && input->get_justPressed(); }

// ---- Drawing and life ------------------------------------------------------------

void GxTypedButton::draw() {
  GxSprite::draw();
  if (_spriteLabel && _spriteLabel->visible) {
    // The button draws its label itself, after its own sprite and so on top, and on the same
    // cameras.
    _spriteLabel->set_cameras(get_cameras());
    _spriteLabel->draw();
  }
}

// Moves the button's and then the label's picture to the atlas. False can also come after the
// button's own frames have already been switched, when the label has no graphic or gets no node.
bool GxTypedButton::stampOnAtlas(const rt::Ref<GxAtlas>& atlas) {
  if (!atlas || !graphic) return false;
  rt::Ref<GxNode> node = atlas->addNode(rt::Value(graphic->bitmap), graphic->key);
  if (!node) return false;
  rt::Ref<GxTileFrames> tiles(dynamic_cast<GxTileFrames*>(frames.get()));
  // Keeps the present tile size, so the atlas copy is cut into frames of the same size; other
  // frame collections use the current frame's size.
  rt::Ref<GxPoint> size = tiles ? GxPoint::get(tiles->tileSize->x, tiles->tileSize->y)
                                : GxPoint::get(frameWidth, frameHeight);
  set_frames(node->getTileFrames(size));
  size->put();
  if (!_spriteLabel) return true;
  if (!_spriteLabel->graphic) return false;
  rt::Ref<GxNode> labelNode = atlas->addNode(rt::Value(_spriteLabel->graphic->bitmap), _spriteLabel->graphic->key);
  if (!labelNode) return false;
  _spriteLabel->set_frames(labelNode->getImageFrame());
  return true;
}

void GxTypedButton::destroy() {
  // The label's destroy gives the shared scroll-factor point back to the
  // pool; it is dropped here without the fresh point set_label would give it.
  GxDestroyUtil::destroy(label);
  label = nullptr;
  _spriteLabel = nullptr;
  onUp = GxDestroyUtil::destroy(onUp);
  onDown = GxDestroyUtil::destroy(onDown);
  onOver = GxDestroyUtil::destroy(onOver);
  onOut = GxDestroyUtil::destroy(onOut);
  // The offset points came from the pool in construct and go back to it here.
  GxDestroyUtil::putArray(&labelOffsets);
  labelAlphas.clear();
  currentInput = nullptr;
  input = nullptr;
  stopListening();
  GxSprite::destroy();
}

GX_DEFINE_CLASS(GxTypedButton, "gx.ui.GxTypedButton") {
  using B = GxTypedButton;
  const rt::Value no;
  // Writes by name to label and status run their setters, so the label's scroll factor, position
  // and alpha follow; the other fields are stored directly.
  c.implements<IGxInput>()
      .field("label", &B::label, &B::set_label)
      .field("labelOffsets", &B::labelOffsets)
      .field("labelAlphas", &B::labelAlphas)
      .field("statusAnimations", &B::statusAnimations)
      .field("allowSwiping", &B::allowSwiping)
      .field("mouseButtons", &B::mouseButtons)
      .field("maxInputMovement", &B::maxInputMovement)
      .field("status", &B::status, &B::set_status)
      .field("onUp", &B::onUp)
      .field("onDown", &B::onDown)
      .field("onOver", &B::onOver)
      .field("onOut", &B::onOut)
      .property("justReleased", &B::get_justReleased)
      .property("released", &B::get_released)
      .property("pressed", &B::get_pressed)
      .property("justPressed", &B::get_justPressed)
      .field("_spriteLabel", &B::_spriteLabel)
      .field("input", &B::input)
      .field("currentInput", &B::currentInput)
      .field("lastStatus", &B::lastStatus)
      .method("loadDefaultGraphic", &B::loadDefaultGraphic)
      .method("updateStatusAnimation", &B::updateStatusAnimation)
      .method("updateButton", &B::updateButton)
      .method("onUpHandler", &B::onUpHandler)
      .method("onDownHandler", &B::onDownHandler)
      .method("onOverHandler", &B::onOverHandler)
      .method("onOutHandler", &B::onOutHandler)
      .method("set_label", &B::set_label)
      .method("set_status", &B::set_status)
      .method("checkMouseOverlap", &B::checkMouseOverlap)
      .method("checkTouchOverlap", &B::checkTouchOverlap)
      .method("checkInput", &B::checkInput)
      .method("updateStatus", &B::updateStatus)
      .method("setupAnimation", &B::setupAnimation)
      .method("updateLabelPosition", &B::updateLabelPosition)
      .method("updateLabelAlpha", &B::updateLabelAlpha)
      .method("onUpEventListener", &B::onUpEventListener)
      .method("stampOnAtlas", &B::stampOnAtlas)
      .method("get_justReleased", &B::get_justReleased)
      .method("get_released", &B::get_released)
      .method("get_pressed", &B::get_pressed)
      .method("get_justPressed", &B::get_justPressed)
      .constructor<double, double, rt::Ref<rt::Function>>({0, 0, no});
}

}  // namespace gx

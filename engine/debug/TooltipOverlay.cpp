/*
 * Shows a text box near the pointer while it is over the owner sprite. The constructor builds and
 * sizes the parts, then listens on the owner; handleMouseEvents places the box and calls
 * setVisible, which raises it and moves it back onto the stage. Text and size changes go through
 * updateSize. destroy clears textField and maxSize, and null checks on those two make later
 * changes return early.
 */
#include "engine/debug/TooltipOverlay.h"

#include <cmath>
#include <utility>

#include "engine/debug/DebuggerUtil.h"
#include "engine/util/GxDestroyUtil.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {

// A positive limit fixes the content size; otherwise the text's measure does.
int32_t contentSize(double limit, double measured) { return rt::toInt32(limit > 0 ? std::fabs(limit) : measured); }

}  // namespace

void TooltipOverlay::construct(const rt::Ref<platform::Sprite>& target, const std::string& text, double width,
                               double height) {
  platform::Sprite::construct();
  owner = target;
  // A limit of 0 or less leaves that side to the text's measure. The sign is kept here, whereas
  // resize makes it positive.
  maxSize = rt::New<platform::Point>(width, height);
  // One pixel wide and two high: updateSize stretches it across the box and moves it to the box's
  // height, so it shows as a two-pixel strip below the background.
  _shadow = filledBitmap(1, 2, 0xFF000000u);
  _background = filledBitmap(1, 1, BG_COLOR);
  textField = DebuggerUtil::createTextField(2, 1);
  textField->set_alpha(TEXT_ALPHA);
  textField->set_text(text);
  textField->set_wordWrap(true);
  // Child order is drawing order, so the text has to be added after the background to be seen.
  addChild(_shadow);
  addChild(_background);
  addChild(textField);
  updateSize();
  setVisible(false);
  if (owner) {
    owner->addEventListener(platform::MouseEvent::MOUSE_OVER, ownerListener());
    owner->addEventListener(platform::MouseEvent::MOUSE_OUT, ownerListener());
  }
}

// Covers a box freed without destroy. After destroy the owner is null and unhookOwner returns at
// once.
TooltipOverlay::~TooltipOverlay() { unhookOwner(); }

// Makes a new binding on each call, so unhookOwner relies on it comparing equal to the one added
// in construct.
rt::Ref<rt::Function> TooltipOverlay::ownerListener() {
  return rt::bindWeak(this, &TooltipOverlay::handleMouseEvents);
}

void TooltipOverlay::unhookOwner() {
  if (!owner) return;
  owner->removeEventListener(platform::MouseEvent::MOUSE_OVER, ownerListener());
  owner->removeEventListener(platform::MouseEvent::MOUSE_OUT, ownerListener());
}

void TooltipOverlay::setText(const std::string& text) {
  if (!textField) return;  // destroyed
  textField->set_text(text);
  updateSize();
  ensureOnScreen();
}

void TooltipOverlay::resize(double width, double height) {
  if (!maxSize) return;  // destroyed
  // resize(-50, 0) stores (50, 0): the width is fixed at 50 and the height follows the text.
  maxSize->setTo(rt::toInt32(std::fabs(width)), rt::toInt32(std::fabs(height)));
  updateSize();
}

void TooltipOverlay::reposition(double newX, double newY) {
  x = newX;
  y = newY;
  ensureOnScreen();
}

void TooltipOverlay::setVisible(bool value) {
  visible = value;
  if (!value) return;
  putOnTop();
  ensureOnScreen();
}

void TooltipOverlay::putOnTop() {
  // Adding a child again moves it to the front of its parent; a box without a parent is left as it
  // is.
  if (platform::DisplayObjectContainer* parent = get_parent()) parent->addChild(rt::Ref<platform::DisplayObject>(this));
}

void TooltipOverlay::updateSize() {
  if (!textField || !maxSize) return;  // destroyed
  // With no limit and a text 60 wide the box is 60 + 8 = 68; a limit of 100 makes it 108 whatever
  // the text.
  _width = rt::wrapAdd(contentSize(maxSize->x, textField->get_textWidth()), 8);
  // The text wraps at the box's width, so its height is measured after the
  // field takes that width: measured before, a wrapped text would not fit.
  textField->set_width(_width);
  _height = rt::wrapAdd(contentSize(maxSize->y, textField->get_textHeight()), 8);
  // The background is a single pixel, so its scale equals the box's size in pixels.
  _background->scaleX = _width;
  _background->scaleY = _height;
  _shadow->scaleX = _width;
  _shadow->y = _height;
}

void TooltipOverlay::ensureOnScreen() {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  const rt::Ref<platform::Sprite>& root = platform::Lib::get_current();
  platform::Stage* stage = root ? root->get_stage() : nullptr;
  // Without a stage there is no size to compare with, so only the clamp to zero has taken effect.
  if (!stage) return;
  const double stageWidth = stage->get_stageWidth(), stageHeight = stage->get_stageHeight();
  const double boxWidth = get_width(), boxHeight = get_height();
  // The shift is zero or negative: at x 750, a box 100 wide on a stage of 800 gives 800 - 850 =
  // -50, so x becomes 700.
  const double dx = x + boxWidth >= stageWidth ? stageWidth - (x + boxWidth) : 0;
  const double dy = y + boxHeight >= stageHeight ? stageHeight - (y + boxHeight) : 0;
  x += dx;
  y += dy;
}

void TooltipOverlay::handleMouseEvents(const rt::Value& event) {
  auto* e = event.as<platform::MouseEvent>();
  if (!e || !textField) return;
  // Further over events are ignored while the box is visible, so it stays where it appeared and
  // does not follow the pointer.
  if (e->type == platform::MouseEvent::MOUSE_OVER && !visible) {
    x = e->stageX + MARGIN_X;
    y = e->stageY + MARGIN_Y;
    // Comes after the position is set, because setVisible corrects that position against the
    // stage.
    setVisible(true);
  } else if (e->type == platform::MouseEvent::MOUSE_OUT) {
    setVisible(false);
  }
}

void TooltipOverlay::destroy() {
  rt::Ref<platform::DisplayObjectContainer> self(this);
  (void)GxDestroyUtil::removeChild(self, std::exchange(_shadow, nullptr));
  (void)GxDestroyUtil::removeChild(self, std::exchange(_background, nullptr));
  (void)GxDestroyUtil::removeChild(self, std::exchange(textField, nullptr));
  maxSize = nullptr;
  // Must run before owner is cleared, since unhookOwner needs it to take the listeners off.
  unhookOwner();
  owner = nullptr;
}

GX_DEFINE_CLASS(TooltipOverlay, "gx.system.debug.TooltipOverlay") {
  c.field("_width", &TooltipOverlay::_width)
      .field("_height", &TooltipOverlay::_height)
      .field("_background", &TooltipOverlay::_background)
      .field("_shadow", &TooltipOverlay::_shadow)
      .field("textField", &TooltipOverlay::textField)
      .field("owner", &TooltipOverlay::owner)
      .field("maxSize", &TooltipOverlay::maxSize)
      .method("setText", &TooltipOverlay::setText)
      .method("resize", &TooltipOverlay::resize)
      .method("reposition", &TooltipOverlay::reposition)
      .method("setVisible", &TooltipOverlay::setVisible)
      .method("toggleVisible", &TooltipOverlay::toggleVisible)
      .method("putOnTop", &TooltipOverlay::putOnTop)
      .method("update", &TooltipOverlay::update)
      .method("updateSize", &TooltipOverlay::updateSize)
      .method("ensureOnScreen", &TooltipOverlay::ensureOnScreen)
      .method("handleMouseEvents", &TooltipOverlay::handleMouseEvents)
      .method("destroy", &TooltipOverlay::destroy)
      .constructor<rt::Ref<platform::Sprite>, std::string, double, double>({rt::Value(), rt::Value(), 0, 0});
}

}  // namespace gx

/*
 * Builds a check box from a square, a smaller mark and a text, and keeps the mark's visibility
 * equal to the stored state. Code and presses both change the state through set_checked(); only a
 * press goes on to the callback and the event.
 */
#include "widgets/GxUICheckBox.h"

namespace widgets {

void GxUICheckBox::construct(double x0, double y0, std::string text, double labelWidth,
                             rt::Ref<rt::Function> onClick) {
  GxUIWidget::construct(x0, y0);
  callback = std::move(onClick);
  box_ = makeBox(0, 0, BOX, BOX, int32_t(0xFFE0E0E0u));
  mark_ = makeBox(4, 4, BOX - 8, BOX - 8, int32_t(0xFF202020u));
  label = makeText(BOX + 4, 2, labelWidth, text);
  add(box_), add(mark_), add(label);
  set_checked(false);
}

bool GxUICheckBox::set_checked(bool value) {
  checked_ = value;
  if (mark_) mark_->set_visible(value);
  return value;
}

bool GxUICheckBox::hits(double px, double py) const {
  return (box_ && inside(*box_, px, py)) || (label && inside(*label, px, py));
}

void GxUICheckBox::pointerDown(double, double, bool hit) {
  if (!hit) return;
  set_checked(!checked_);
  // The callback may drop the last outside reference; this one keeps the box alive until emit()
  // returns.
  rt::Ref<GxUICheckBox> keep(this);
  if (callback) rt::call(rt::Value(callback), {});
  // Read after the callback, so a set_checked() made there is what the event reports.
  emit("click_check_box", rt::Value(checked_));
}

GX_DEFINE_CLASS(GxUICheckBox, "widgets.GxUICheckBox") {
  const rt::Value no;
  c.field("label", &GxUICheckBox::label)
      .field("callback", &GxUICheckBox::callback)
      .property("checked", &GxUICheckBox::get_checked, &GxUICheckBox::set_checked)
      .method("getLabel", &GxUICheckBox::getLabel)
      .constructor<double, double, std::string, double, rt::Ref<rt::Function>>({0, 0, "", 100, no});
}

}  // namespace widgets

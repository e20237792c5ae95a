/*
 * Joins a text field and two buttons around one number, value_. Presses and typed numbers go
 * through change(), which clamps, rewrites the field and emits only if the value moved;
 * set_value() from code does the same without the event. Typed text stays a draft until the field
 * loses focus and onCommit runs takeTyped().
 */
#include "widgets/GxUINumericStepper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace widgets {

void GxUINumericStepper::construct(double x0, double y0, double step0, double defaultValue, double min0,
                                   double max0, int32_t decimals0, double fieldWidth) {
  GxUIWidget::construct(x0, y0);
  step = step0, min = min0, max = max0, decimals = decimals0 < 0 ? 0 : decimals0;
  field = rt::New<GxUIInputText>(0, 0, fieldWidth, "", 8);
  // The stepper passes presses to the field itself, in pointerDown().
  field->managed = true;
  field->onCommit = [this] { takeTyped(); };
  const double minusX = fieldWidth + GAP, plusX = minusX + BUTTON + GAP;
  minus_ = makeBox(minusX, 0, BUTTON, BUTTON_HEIGHT, int32_t(0xFFB0B0B0u));
  plus_ = makeBox(plusX, 0, BUTTON, BUTTON_HEIGHT, int32_t(0xFFB0B0B0u));
  auto minusText = makeText(minusX + 4, 1, 0, "-");
  auto plusText = makeText(plusX + 3, 1, 0, "+");
  minusText->set_color(int32_t(0xFF000000u)), plusText->set_color(int32_t(0xFF000000u));
  add(field), add(minus_), add(plus_), add(minusText), add(plusText);
  // Last, since clamping needs the bounds and show() needs the field.
  set_value(defaultValue);
}

double GxUINumericStepper::clamp(double v) const {
  // NaN fails both comparisons below and would pass through, so the old value stands.
  if (std::isnan(v)) return value_;
  return v < min ? min : v > max ? max : v;
}

double GxUINumericStepper::set_value(double v) {
  value_ = clamp(v);
  show();
  return value_;
}

void GxUINumericStepper::show() {
  if (!field) return;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", int(decimals > 15 ? 15 : decimals), value_);
  field->set_text(buffer);
}

void GxUINumericStepper::change(double v) {
  const double before = value_;
  set_value(v);
  // Compared after clamping: at 999 with max 999, a press on plus emits nothing.
  if (value_ != before) emit("change_numeric_stepper", rt::Value(value_));
}

void GxUINumericStepper::takeTyped() {
  const std::string& text = field->get_text();
  char* end = nullptr;
  const double typed = std::strtod(text.c_str(), &end);
  // The whole text must be a finite number: "12" passes; "12x" or an empty field fails and show()
  // restores the old value.
  const bool number = end != text.c_str() && *end == '\0' && std::isfinite(typed);
  if (number) change(typed);
  else show();
}

bool GxUINumericStepper::hits(double px, double py) const {
  return (field && field->hits(px, py)) || (minus_ && inside(*minus_, px, py)) || (plus_ && inside(*plus_, px, py));
}

void GxUINumericStepper::pointerDown(double px, double py, bool hit) {
  rt::Ref<GxUINumericStepper> keep(this);
  // Goes first, so a press on a button commits typed text before stepping: 10 typed over 5 with
  // step 1 gives 10, then 11 on plus.
  field->pointerDown(px, py, hit && field->hits(px, py));
  if (!hit) return;
  if (inside(*minus_, px, py)) change(value_ - step);
  else if (inside(*plus_, px, py)) change(value_ + step);
}

GX_DEFINE_CLASS(GxUINumericStepper, "widgets.GxUINumericStepper") {
  c.field("step", &GxUINumericStepper::step)
      .field("min", &GxUINumericStepper::min)
      .field("max", &GxUINumericStepper::max)
      .field("decimals", &GxUINumericStepper::decimals)
      .property("value", &GxUINumericStepper::get_value, &GxUINumericStepper::set_value)
      .constructor<double, double, double, double, double, double, int32_t, double>(
          {0, 0, 1, 0, -999, 999, 0, FIELD_WIDTH});
}

}  // namespace widgets

#pragma once
// A number with − and + buttons and a typed field. A button moves the value
// by `step`; a typed value is taken on ENTER or when the field loses the
// focus (text that is not a number keeps the old value). The value stays in
// [min, max] and shows `decimals` decimals. Each change sends
// "change_numeric_stepper" once, with the stepper as sender and the value as
// data; the `value` setter (from code) sends nothing. With the default
// field it is 60 px wide (field, gap, −, gap, +): a label 64 px to the right
// of its corner, where the chart editor puts them, stays clear.
#include "widgets/GxUIInputText.h"

namespace widgets {

class GxUINumericStepper : public GxUIWidget {
  GX_CLASS(GxUINumericStepper, GxUIWidget)
 public:
  static constexpr int32_t BUTTON = 13;       // the − and + buttons' width
  static constexpr int32_t BUTTON_HEIGHT = 16;
  static constexpr int32_t GAP = 1;           // between the field and each button
  static constexpr double FIELD_WIDTH = 32;   // the default field
  rt::Ref<GxUIInputText> field;

  void construct(double x = 0, double y = 0, double step = 1, double defaultValue = 0, double min = -999,
                 double max = 999, int32_t decimals = 0, double fieldWidth = FIELD_WIDTH);
  double get_value() const { return value_; }
  double set_value(double v);

  bool hits(double px, double py) const override;
  void pointerDown(double px, double py, bool hit) override;

 private:
  rt::Ref<gx::GxSprite> minus_;
  rt::Ref<gx::GxSprite> plus_;
  double value_ = 0;

  double clamp(double v) const;
  void show();
  // A change from the player: set, show and send when it moved.
  void change(double v);
  void takeTyped();

  double step = 1;
  double min = -999;
  double max = 999;
  int32_t decimals = 0;
};

}  // namespace widgets

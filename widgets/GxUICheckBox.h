#pragma once
// A check box with a label. A click on the box or the label toggles it,
// calls `callback` (no arguments), then sends "click_check_box" with the box
// as sender and the new state as data.
#include "widgets/GxUIWidget.h"
#include "runtime/Function.h"

namespace widgets {

class GxUICheckBox : public GxUIWidget {
  GX_CLASS(GxUICheckBox, GxUIWidget)
 public:
  static constexpr int32_t BOX = 16;
  rt::Ref<gx::GxText> label;
  rt::Ref<rt::Function> callback;

  void construct(double x = 0, double y = 0, std::string text = "", double labelWidth = 100,
                 rt::Ref<rt::Function> callback = nullptr);
  bool get_checked() const { return checked_; }
  // From code: shows the state, calls nothing and sends nothing.
  bool set_checked(bool value);
  rt::Ref<gx::GxText> getLabel() const { return label; }

  bool hits(double px, double py) const override;
  void pointerDown(double px, double py, bool hit) override;

 private:
  rt::Ref<gx::GxSprite> box_;
  rt::Ref<gx::GxSprite> mark_;
  bool checked_ = false;
};

}  // namespace widgets

#pragma once
// A named panel of widgets for a tab menu: its members stand at positions
// within the panel until the menu adds it. Hidden, it neither draws nor
// updates, so its widgets take no input.
#include "engine/ui/GxButton.h"
#include "widgets/GxUIWidget.h"

namespace widgets {

class GxUI : public gx::GxTypedSpriteGroup {
  GX_CLASS(GxUI, gx::GxTypedSpriteGroup)
 public:
  std::string name;
  bool shown = true;

  void construct(std::string name = "") {
    gx::GxTypedSpriteGroup::construct(0, 0);
    scrollFactor->set(0, 0);
    this->name = std::move(name);
  }
  // A widget gets its presses from the menu; an engine button is pressed
  // by the menu too, not by its own status machine.
  rt::Ref<gx::GxSprite> add(rt::Ref<gx::GxSprite> sprite) override {
    if (auto* w = dynamic_cast<GxUIWidget*>(sprite.get())) w->managed = true;
    if (auto* b = dynamic_cast<gx::GxButton*>(sprite.get())) b->set_active(false);
    return gx::GxTypedSpriteGroup::add(std::move(sprite));
  }
  void update(double elapsed) override {
    if (shown) gx::GxTypedSpriteGroup::update(elapsed);
  }
  void draw() override {
    if (shown) gx::GxTypedSpriteGroup::draw();
  }
};

}  // namespace widgets

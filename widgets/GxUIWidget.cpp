/*
 * Supplies the widgets' press polling, event sending and part building. For a widget on its own,
 * update tests the press with hits and calls pointerDown before the group's parts update.
 */
#include "widgets/GxUIWidget.h"

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "widgets/GxUIState.h"

namespace widgets {

void GxUIWidget::construct(double x0, double y0) {
  gx::GxTypedSpriteGroup::construct(x0, y0);
  scrollFactor->set(0, 0);
}

void GxUIWidget::update(double elapsed) {
  // A managed widget skips this, or it would handle one press twice: from its owner and again
  // here.
  if (!managed && gx::GxG::mouse && gx::GxG::mouse->get_justPressed()) {
    const double px = gx::GxG::mouse->screenX, py = gx::GxG::mouse->screenY;
    pointerDown(px, py, hits(px, py));
  }
  gx::GxTypedSpriteGroup::update(elapsed);
}

void GxUIWidget::emit(const std::string& id, const rt::Value& data) {
  GxUIState::sendEvent(id, rt::Value(rt::Ref<GxUIWidget>(this)), data, params);
}

rt::Ref<gx::GxText> GxUIWidget::makeText(double x0, double y0, double fieldWidth, const std::string& text,
                                         int32_t size) {
  auto t = rt::New<gx::GxText>(x0, y0, fieldWidth, text, size);
  t->scrollFactor->set(0, 0);
  return t;
}

rt::Ref<gx::GxSprite> GxUIWidget::makeBox(double x0, double y0, int32_t w, int32_t h, int32_t color) {
  auto s = rt::New<gx::GxSprite>(x0, y0);
  s->makeGraphic(w < 1 ? 1 : w, h < 1 ? 1 : h, color);
  s->scrollFactor->set(0, 0);
  return s;
}

bool inside(const gx::GxSprite& s, double px, double py) {
  // Left and top edges belong to the box, right and bottom do not: at x 10 and width 20, 10 is
  // inside and 30 is not.
  return px >= s.x && px < s.x + s.get_width() && py >= s.y && py < s.y + s.get_height();
}

GX_DEFINE_CLASS(GxUIWidget, "widgets.GxUIWidget") {
  c.field("name", &GxUIWidget::name).field("params", &GxUIWidget::params).constructor<double, double>({0, 0});
}

}  // namespace widgets

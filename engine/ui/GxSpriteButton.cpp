/*
 * Shows any sprite as a button's label, including a still picture of a text. createTextLabel
 * renders through a temporary GxText, copies its bitmap and gives the copy to the label as one
 * frame, so no text object stays behind.
 */
#include "engine/ui/GxSpriteButton.h"

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/render/GxText.h"
#include "engine/render/GxTextAlign.h"

namespace gx {

void GxSpriteButton::construct(double x0, double y0, rt::Ref<GxSprite> label0, rt::Ref<rt::Function> onClick) {
  GxTypedButton::construct(x0, y0, std::move(onClick));
  // Turns the base offsets (0, 0), (0, 0), (0, 1) into (-1, 4), (-1, 4), (-1, 5).
  for (const rt::Ref<GxPoint>& p : labelOffsets) p->set(p->x - 1, p->y + 4);
  set_label(std::move(label0));
}

GxSpriteButton* GxSpriteButton::createTextLabel(std::optional<std::string> text, std::optional<std::string> font,
                                                int32_t size, GxColor colour, std::optional<std::string> align) {
  if (!text) return this;
  auto t = rt::New<GxText>(0, 0, frameWidth, std::move(text));
  t->setFormat(std::move(font), size, colour, align.value_or(GxTextAlign::CENTER));
  int32_t i = statusIndex(labelAlphas.size());
  if (i >= 0) t->set_alpha(labelAlphas[size_t(i)]);
  t->drawFrame(true);
  // The bitmap and its key are copied before the temporary text is destroyed, since both are read
  // from its graphic.
  rt::Ref<platform::BitmapData> copy = t->graphic ? t->graphic->bitmap->clone() : nullptr;
  GxGraphic::Key key = t->graphic ? t->graphic->key : std::nullopt;
  t->destroy();
  if (!copy) return this;
  // Going through set_label gives the new sprite the button's scroll factor and position.
  if (!label) set_label(rt::New<GxSprite>());
  rt::Ref<GxGraphic> g = BitmapFrontEnd::instance()->add(rt::Value(copy), false, key);
  if (g) label->set_frames(GxImageFrame::fromGraphic(g.get()));
  return this;
}

GX_DEFINE_CLASS(GxSpriteButton, "gx.ui.GxSpriteButton") {
  using B = GxSpriteButton;
  const rt::Value no;
  c.method("createTextLabel", &B::createTextLabel, {no, no, 8, 0x333333, no})
      .constructor<double, double, rt::Ref<GxSprite>, rt::Ref<rt::Function>>({0, 0, no, no});
}

}  // namespace gx

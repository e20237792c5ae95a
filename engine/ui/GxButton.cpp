/*
 * Gives the button a text caption. The constructor shifts the label offsets and builds the label
 * through initLabel, which set_text also uses while there is no text label. The text accessors
 * read the base class's label, so a label of another class counts as none, and resetHelpers keeps
 * the text as wide as the button.
 */
#include "engine/ui/GxButton.h"

#include "engine/render/GxTextAlign.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {
constexpr int32_t LABEL_COLOUR = 0x333333;
}  // namespace

void GxButton::construct(double x0, double y0, std::optional<std::string> text, rt::Ref<rt::Function> onClick) {
  GxTypedButton::construct(x0, y0, std::move(onClick));
  // Moves the base offsets (0, 0), (0, 0), (0, 1) to (-1, 3), (-1, 3), (-1, 4). This must precede
  // initLabel, which places the text by them.
  for (const rt::Ref<GxPoint>& p : labelOffsets) p->set(p->x - 1, p->y + 3);
  initLabel(std::move(text));
}

void GxButton::initLabel(std::optional<std::string> text) {
  if (!text) return;
  const rt::Ref<GxPoint>& offset = labelOffsets[NORMAL];
  auto t = rt::New<GxText>(x + offset->x, y + offset->y, 80, std::move(text));
  set_label(t);
  t->setFormat(std::nullopt, 8, LABEL_COLOUR, GxTextAlign::CENTER);
  // The factor alone: the button's alpha applies from the next change.
  int32_t i = statusIndex(labelAlphas.size());
  t->set_alpha(i < 0 ? 0 : labelAlphas[size_t(i)]);
  t->drawFrame(true);
}

rt::Ref<GxText> GxButton::get_textLabel() const { return rt::Ref<GxText>(dynamic_cast<GxText*>(label.get())); }

rt::Ref<GxText> GxButton::set_textLabel(rt::Ref<GxText> value) {
  set_label(value);
  return value;
}

std::optional<std::string> GxButton::get_text() const {
  rt::Ref<GxText> t = get_textLabel();
  if (!t) return std::nullopt;
  return t->text;
}

std::optional<std::string> GxButton::set_text(std::optional<std::string> text) {
  // A null text blanks an existing text label but creates none where there is none; the argument
  // itself is returned either way.
  if (rt::Ref<GxText> t = get_textLabel()) t->set_text(text.value_or(""));
  else initLabel(text);
  return text;
}

void GxButton::resetHelpers() {
  GxTypedButton::resetHelpers();
  rt::Ref<GxText> t = get_textLabel();
  if (!t) return;
  int32_t w = rt::toInt32(get_width());
  t->frameWidth = w;
  t->set_fieldWidth(w);
  t->set_size(t->get_size());
}

GX_DEFINE_CLASS(GxButton, "gx.ui.GxButton") {
  using B = GxButton;
  const rt::Value no;
  // The by-name label uses the text-typed accessors, so reading a label of another class gives
  // null.
  c.staticField("NORMAL", &GxTypedButton::NORMAL)
      .staticField("HIGHLIGHT", &GxTypedButton::HIGHLIGHT)
      .staticField("PRESSED", &GxTypedButton::PRESSED)
      .property("label", &B::get_textLabel, &B::set_textLabel)
      .property("text", &B::get_text, &B::set_text)
      .method("initLabel", &B::initLabel)
      .method("get_text", &B::get_text)
      .method("set_text", &B::set_text)
      .method("resetHelpers", &B::resetHelpers)
      .constructor<double, double, std::optional<std::string>, rt::Ref<rt::Function>>({0, 0, no, no});
}

}  // namespace gx

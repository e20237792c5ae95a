#pragma once
// The button with a text label: its label is a GxText as wide as the
// button, built from a caption, and its `text` is the label's. It also names
// the status constants every button uses.
#include <optional>
#include <string>

#include "engine/render/GxText.h"
#include "engine/ui/GxTypedButton.h"

namespace gx {

class GxButton : public GxTypedButton {
  GX_CLASS(GxButton, GxTypedButton)
 public:
  void construct(double x = 0, double y = 0, std::optional<std::string> text = std::nullopt,
                 rt::Ref<rt::Function> onClick = nullptr);

  std::optional<std::string> get_text() const;
  // Without a label, a present text creates one.
  std::optional<std::string> set_text(std::optional<std::string> text);
  void initLabel(std::optional<std::string> text);
  // The label typed as text; null for none.
  rt::Ref<GxText> get_textLabel() const;
  // A by-name write of a sprite of another class stores null.
  rt::Ref<GxText> set_textLabel(rt::Ref<GxText> value);

 protected:
  void resetHelpers() override;
};

}  // namespace gx

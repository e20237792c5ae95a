#pragma once
// The button whose label is any sprite, or a picture of a text rendered once.
#include <optional>
#include <string>

#include "engine/ui/GxTypedButton.h"

namespace gx {

class GxSpriteButton : public GxTypedButton {
  GX_CLASS(GxSpriteButton, GxTypedButton)
 public:
  void construct(double x = 0, double y = 0, rt::Ref<GxSprite> label = nullptr,
                 rt::Ref<rt::Function> onClick = nullptr);

  // The label shows the text as one image frame (a plain sprite label is
  // made when there is none, and reused after). A null text changes nothing.
  GxSpriteButton* createTextLabel(std::optional<std::string> text, std::optional<std::string> font = std::nullopt,
                                  int32_t size = 8, GxColor colour = 0x333333,
                                  std::optional<std::string> align = std::nullopt);
};

}  // namespace gx

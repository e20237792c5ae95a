#pragma once
// How one stretch of a text sprite looks: a text field format holding only
// colour, bold and italic (font and size stay the sprite's), and the colour
// of this stretch's border copies.
#include <optional>

#include "engine/math/GxColor.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxTextFormat : public rt::Object {
  GX_CLASS(GxTextFormat, rt::Object)
 public:
  GxColor borderColor = 0;  // transparent when not given
  rt::Ref<platform::TextFormat> format;

  // The font colour is kept as given, alpha bits included.
  void construct(std::optional<int32_t> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                 std::optional<bool> italic = std::nullopt, std::optional<int32_t> borderColor = std::nullopt);
};

}  // namespace gx

#pragma once
// The kit's text label: an engine text pinned to the screen.
#include "engine/render/GxText.h"

namespace widgets {

class GxUIText : public gx::GxText {
  GX_CLASS(GxUIText, gx::GxText)
 public:
  void construct(double x = 0, double y = 0, double fieldWidth = 0, std::optional<std::string> text = std::nullopt,
                 int32_t size = 8) {
    gx::GxText::construct(x, y, fieldWidth, std::move(text), size);
    scrollFactor->set(0, 0);
  }
};

}  // namespace widgets

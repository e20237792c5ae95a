#pragma once
// A marker that opens and closes blocks of marked-up text, and the format
// those blocks get (see GxTextMarkup).
#include <string>

#include "engine/render/GxTextFormat.h"

namespace gx {

class GxTextFormatMarkerPair : public rt::Object {
  GX_CLASS(GxTextFormatMarkerPair, rt::Object)
 public:
  rt::Ref<GxTextFormat> format;
  std::optional<std::string> marker;

  void construct(rt::Ref<GxTextFormat> format0 = nullptr, std::optional<std::string> marker0 = std::nullopt);
};

}  // namespace gx

#pragma once
// The markup rules of text sprites: marker-delimited blocks are found in the
// text with every marker still in it, the markers are stripped, and each
// block's span is moved to where it lies in the stripped text. Positions
// count code points. An unclosed block ends at -1.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GxTextFormatMarkerPair.h"

namespace gx {

struct GxTextMarkupBlock {
  rt::Ref<GxTextFormat> format;
  int32_t start = 0;
  int32_t end = -1;
};

struct GxTextMarkup {
  std::string text;                       // the input without its markers
  std::vector<GxTextMarkupBlock> blocks;  // in the order found, pair by pair

  // Pairs without a format make no blocks but still lose their markers;
  // pairs without a marker (or with an empty one) are passed over.
  static GxTextMarkup parse(std::string_view input, const std::vector<rt::Ref<GxTextFormatMarkerPair>>& rules);
};

}  // namespace gx

#pragma once
// A text format: every attribute may be absent (null). Applying a format to
// text changes only the attributes it has.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/TextFormatAlign.h"
#include "runtime/ClassBuilder.h"

namespace platform {

class TextFormat : public rt::Object {
  GX_CLASS(TextFormat, rt::Object)
 public:
  std::optional<std::string> font;
  std::optional<double> size;
  // ARGB as given; drawing uses the low 24 bits.
  std::optional<int32_t> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<std::string> url;
  std::optional<std::string> target;
  std::optional<TextFormatAlign> align;

  void construct(std::optional<std::string> font0 = {}, std::optional<double> size0 = {},
                 std::optional<int32_t> color0 = {}, std::optional<bool> bold0 = {}, std::optional<bool> italic0 = {},
                 std::optional<bool> underline0 = {}, std::optional<std::string> url0 = {},
                 std::optional<std::string> target0 = {}, std::optional<TextFormatAlign> align0 = {});
  rt::Ref<TextFormat> clone() const;
};

}  // namespace platform

#pragma once
// Text alignment by name ("left", "center", "right", "justify") and its
// conversion to and from the text field's paragraph alignment.
#include <optional>
#include <string>

#include "platform/text/TextFormatAlign.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxTextAlign : public rt::Object {
  GX_CLASS(GxTextAlign, rt::Object)
 public:
  static const std::string LEFT;
  static const std::string CENTER;
  static const std::string RIGHT;
  static const std::string JUSTIFY;

  // Exact, case-sensitive names; anything else (and null) is LEFT.
  static platform::TextFormatAlign toStagekit(const std::optional<std::string>& align);
  // The field's "start", "end" and no value all read as "left".
  static std::string fromStagekit(std::optional<platform::TextFormatAlign> align);
};

}  // namespace gx

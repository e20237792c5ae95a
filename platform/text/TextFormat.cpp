/*
 * Builds, copies and registers a set of text attributes, each of which may be absent. The same
 * nine attributes run in the same order through construct, clone and the registered constructor
 * signature, so a change to one has to be made in all three.
 */
#include "platform/text/TextFormat.h"

namespace platform {

void TextFormat::construct(std::optional<std::string> font0, std::optional<double> size0,
                           std::optional<int32_t> color0, std::optional<bool> bold0, std::optional<bool> italic0,
                           std::optional<bool> underline0, std::optional<std::string> url0,
                           std::optional<std::string> target0, std::optional<TextFormatAlign> align0) {
  rt::Object::construct();
  font = std::move(font0);
  size = size0;
  color = color0;
  bold = bold0;
  italic = italic0;
  underline = underline0;
  url = std::move(url0);
  target = std::move(target0);
  align = align0;
}

rt::Ref<TextFormat> TextFormat::clone() const {
  // The arguments are positional, and neighbours such as url and target share a type, so swapping
  // them would still compile. Absent attributes stay absent in the copy.
  return rt::New<TextFormat>(font, size, color, bold, italic, underline, url, target, align);
}

GX_DEFINE_CLASS(TextFormat, "stagekit.text.TextFormat") {
  c.field("font", &TextFormat::font)
      .field("size", &TextFormat::size)
      .field("color", &TextFormat::color)
      .field("bold", &TextFormat::bold)
      .field("italic", &TextFormat::italic)
      .field("underline", &TextFormat::underline)
      .field("url", &TextFormat::url)
      .field("target", &TextFormat::target)
      .field("align", &TextFormat::align)
      .method("clone", &TextFormat::clone)
      .constructor<std::optional<std::string>, std::optional<double>, std::optional<int32_t>, std::optional<bool>,
                   std::optional<bool>, std::optional<bool>, std::optional<std::string>, std::optional<std::string>,
                   std::optional<TextFormatAlign>>();
}

}  // namespace platform

/*
 * Merges partial text formats into a complete character format and converts it back. In a
 * TextFormat an unset field means "leave as it is", while a CharFormat has a value for each.
 * checkedFormat filters the size, as apply copies it without a range check.
 */
#include "platform/text/CharFormat.h"

#include <cmath>

#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"

namespace platform {

void CharFormat::apply(const TextFormat& f) {
  if (f.font) font = *f.font;
  if (f.size) size = *f.size;
  if (f.color) color = *f.color;
  if (f.bold) bold = *f.bold;
  if (f.italic) italic = *f.italic;
  if (f.underline) underline = *f.underline;
  if (f.url) url = *f.url;
  if (f.target) target = *f.target;
  if (f.align) align = *f.align;
}

// Must compare the same fields that apply copies, or a real change would go unnoticed.
bool CharFormat::changedBy(const TextFormat& f) const {
  return (f.font && *f.font != font) || (f.size && *f.size != size) || (f.color && *f.color != color) ||
         (f.bold && *f.bold != bold) || (f.italic && *f.italic != italic) ||
         (f.underline && *f.underline != underline) || (f.url && *f.url != url) ||
         (f.target && *f.target != target) || (f.align && *f.align != align);
}

rt::Ref<TextFormat> checkedFormat(const rt::Ref<TextFormat>& f) {
  if (!f || !f->size) return f;
  double s = *f->size;
  // NaN needs its own test because it compares false with everything and would pass both limits.
  if (std::isnan(s) || s <= 0) {
    GX_TRACE("Text format size " + rt::numberToString(s) + " ignored: the old size stays");
    // Works on a clone so that the caller's format keeps its size.
    auto copy = f->clone();
    copy->size.reset();
    return copy;
  }
  if (s > CharFormat::kMaxSize) {
    GX_TRACE("Text format size " + rt::numberToString(s) + " clamped to " + rt::numberToString(CharFormat::kMaxSize));
    auto copy = f->clone();
    copy->size = CharFormat::kMaxSize;
    return copy;
  }
  return f;
}

rt::Ref<TextFormat> CharFormat::toTextFormat() const {
  return rt::New<TextFormat>(font, size, color, bold, italic, underline, url, target, align);
}

}  // namespace platform

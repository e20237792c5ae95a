/*
 * Builds text by value: addChar appends to a copy and leaves the original unchanged, and the
 * functions callable by name do the same on plain strings.
 */
#include "engine/util/UnicodeBuffer.h"

#include "runtime/Utf8.h"

namespace gx {

UnicodeBuffer UnicodeBuffer::addChar(int32_t codePoint) const {
  UnicodeBuffer out(text_);
  // A negative codePoint becomes a huge unsigned one, -1 giving 0xFFFFFFFF, and so counts as out
  // of range.
  rt::utf8::append(out.text_, char32_t(uint32_t(codePoint)));
  return out;
}

namespace {
std::string bufferNew(const rt::Value& text) { return text.isString() ? text.asString() : std::string(); }
std::string bufferAddChar(const rt::Value& buffer, int32_t codePoint) {
  return UnicodeBuffer(buffer.asString()).addChar(codePoint).toString();
}
std::string bufferToString(const rt::Value& buffer) { return buffer.asString(); }
}  // namespace

GX_DEFINE_CLASS(UnicodeBufferFunctions, "gx.util.UnicodeBuffer") {
  c.staticMethod("_new", &bufferNew)
      .staticMethod("addChar", &bufferAddChar)
      .staticMethod("toString", &bufferToString);
}

}  // namespace gx

#pragma once
// A text built one code point at a time. A value type: the value is the text
// (by name, the buffer is that text).
#include <string>
#include <string_view>

#include "runtime/ClassBuilder.h"

namespace gx {

class UnicodeBuffer {
 public:
  explicit UnicodeBuffer(std::string_view text = {}) : text_(text) {}
  // The text followed by that code point; values outside 0..0x10FFFF and
  // surrogates append U+FFFD.
  UnicodeBuffer addChar(int32_t codePoint) const;
  const std::string& toString() const { return text_; }

 private:
  std::string text_;
};

// The buffer's operations by name ("gx.util.UnicodeBuffer").
class UnicodeBufferFunctions : public rt::Object {
  GX_CLASS(UnicodeBufferFunctions, rt::Object)
 public:
};

}  // namespace gx

#pragma once
// An embedded bitmap class: a named factory of bitmaps whose pixels the
// program holds itself (the engine's logo, the transition tiles). Classes are
// registered once by name; the graphics cache keys their graphics by that name
// and builds a new bitmap from the factory whenever it needs the pixels
// again. The factory is called with (0, 0), as a class constructor would be.
#include <functional>
#include <string>
#include <string_view>

#include "platform/bitmap/BitmapData.h"

namespace gx {

class GxBitmapClass : public rt::Object {
  GX_CLASS(GxBitmapClass, rt::Object)
 public:
  using Factory = std::function<rt::Ref<platform::BitmapData>(int32_t width, int32_t height)>;

  std::string name;
  Factory factory;

  // Registers (or replaces) the class under its fully qualified name.
  static rt::Ref<GxBitmapClass> define(std::string qualifiedName, Factory factory);
  // The class registered under a name, or null.
  static rt::Ref<GxBitmapClass> find(std::string_view qualifiedName);

  // A new bitmap of the class (null when the factory gives none or fails).
  rt::Ref<platform::BitmapData> create() const;
  std::string toString() const override { return name; }
};

}  // namespace gx

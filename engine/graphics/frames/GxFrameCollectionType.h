#pragma once
// The kind of a frames collection, under which a graphic keeps its
// collections. Values are runtime enumeration values: IMAGE, TILES, ATLAS,
// FONT and FILTER are shared; USER carries a name and is made per request.
#include <string>
#include <string_view>

#include "runtime/Enum.h"

namespace gx {
enum class GxFrameCollectionTypeId : int32_t { IMAGE, TILES, ATLAS, FONT, USER, FILTER };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxFrameCollectionTypeId)

namespace gx {

struct GxFrameCollectionType {
  static const rt::Value& IMAGE();
  static const rt::Value& TILES();
  static const rt::Value& ATLAS();
  static const rt::Value& FONT();
  static const rt::Value& FILTER();
  static rt::Value USER(std::string name);
  // By name: USER takes exactly one argument, the others none; another name
  // or argument count raises.
  static rt::Value create(std::string_view name, rt::Args args = {});
  // Same index and, for USER, equal names. Null equals only null.
  static bool equals(const rt::Value& a, const rt::Value& b);
};

}  // namespace gx

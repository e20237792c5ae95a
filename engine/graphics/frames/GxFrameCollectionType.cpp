/*
 * Builds and compares the runtime enumeration values that tell kinds of frame collection apart.
 * The parameterless kinds are read by index from the enumeration's info table, while USER makes a
 * value carrying its name. Creation by name ends in that same table, and equals compares two
 * values by owner, index and parameters.
 */
#include "engine/graphics/frames/GxFrameCollectionType.h"

#include <vector>

#include "runtime/Error.h"

// The names must stand in the order of GxFrameCollectionTypeId, because at() uses the enumerator's
// number as the index here.
GX_DEFINE_ENUM(gx::GxFrameCollectionTypeId, "gx.graphics.frames.GxFrameCollectionType", "IMAGE", "TILES", "ATLAS",
               "FONT", "USER", "FILTER")

namespace gx {

namespace {
const rt::EnumInfo& info() { return rt::EnumTraits<GxFrameCollectionTypeId>::info(); }
const rt::Value& at(GxFrameCollectionTypeId id) { return info().at(int32_t(id)); }
}  // namespace

const rt::Value& GxFrameCollectionType::IMAGE() { return at(GxFrameCollectionTypeId::IMAGE); }
const rt::Value& GxFrameCollectionType::TILES() { return at(GxFrameCollectionTypeId::TILES); }
const rt::Value& GxFrameCollectionType::ATLAS() { return at(GxFrameCollectionTypeId::ATLAS); }
const rt::Value& GxFrameCollectionType::FONT() { return at(GxFrameCollectionTypeId::FONT); }
const rt::Value& GxFrameCollectionType::FILTER() { return at(GxFrameCollectionTypeId::FILTER); }

rt::Value GxFrameCollectionType::USER(std::string name) {
  return info().createByIndex(int32_t(GxFrameCollectionTypeId::USER), {rt::Value(std::move(name))});
}

rt::Value GxFrameCollectionType::create(std::string_view name, rt::Args args) {
  const bool isUser = name == "USER";
  const size_t wanted = isUser ? 1 : 0;
  // The name is checked before the argument count, so an unknown name raises this error whatever
  // the arguments are.
  if (info().find(name).isNull()) throw rt::Error("No such constructor " + std::string(name));
  if (args.size() != wanted) throw rt::Error("Invalid number of constructor arguments for " + std::string(name));
  if (!isUser) return info().find(name);
  return info().create(name, std::vector<rt::Value>(args.begin(), args.end()));
}

bool GxFrameCollectionType::equals(const rt::Value& a, const rt::Value& b) {
  auto* x = a.as<rt::EnumValue>();
  auto* y = b.as<rt::EnumValue>();
  // With an enumeration value missing on either side, the two are equal only if both are missing.
  if (!x || !y) return !x && !y;
  if (x == y) return true;
  if (x->owner() != y->owner() || x->index() != y->index()) return false;
  if (x->params().size() != y->params().size()) return false;
  for (size_t i = 0; i < x->params().size(); ++i)
    if (!(x->params()[i] == y->params()[i])) return false;
  return true;
}

}  // namespace gx

/*
 * Turns an inventory entry into the ids and the atlas its reader would get. The optional "lookup"
 * and "level" fields become a Lookup, resolvePath combines that with a file path into an id, and
 * loadAtlas hands two such ids, image and description, to the frame parser that suits the entry's
 * kind.
 */
#include "tests/content/AssetLookup.h"

#include "platform/assets/Assets.h"

namespace gxtest::content {

namespace {
std::optional<std::string> optionalText(const Json& entry, const char* field) {
  // A missing field and an explicit null both mean "not given"; a value of another type makes get
  // throw.
  auto it = entry.find(field);
  if (it == entry.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}
}  // namespace

Lookup lookupOf(const Json& entry) { return Lookup{optionalText(entry, "lookup"), optionalText(entry, "level")}; }

std::string resolvedId(const Json& entry, const std::string& file, const std::string& type) {
  return resolvePath(file, type, lookupOf(entry));
}

std::string fileId(const Json& entry, size_t n) {
  return qualifiedId(entry.at("library").get<std::string>(), entry.at("files").at(n).get<std::string>());
}

rt::Ref<gx::GxAtlasFrames> loadAtlas(const Json& entry) {
  const std::string key = entry.at("key").get<std::string>();
  const bool sparrow = entry.at("kind") == "sparrow";
  const std::string image = resolvedId(entry, "images/" + key + ".png", platform::AssetType::IMAGE);
  const std::string text =
      resolvedId(entry, "images/" + key + (sparrow ? ".xml" : ".txt"), platform::AssetType::TEXT);
  return sparrow ? gx::GxAtlasFrames::fromSparrow(rt::Value(image), rt::Value(text))
                 : gx::GxAtlasFrames::fromSpriteSheetPacker(rt::Value(image), rt::Value(text));
}

}  // namespace gxtest::content

// The readers of the TexturePacker JSON and XML and the LibGDX text formats.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/graphics/frames/AtlasReading.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "runtime/Record.h"

namespace gx {

using Json = nlohmann::ordered_json;

namespace {

// The root has depth 0, so values down to depth 64 are converted and one at depth 65 becomes null.
// That cut-off is also what ends the recursion when a record or list contains itself.
constexpr int kMaxJsonDepth = 64;

// A parsed description given as runtime values, as JSON (deeper than any
// description needs, or cyclic, reads as null).
Json toJson(const rt::Value& v, int depth = 0) {
  if (depth > kMaxJsonDepth) return nullptr;
  switch (v.kind()) {
    case rt::Value::Kind::Null: return nullptr;
    case rt::Value::Kind::Bool: return v.asBool();
    case rt::Value::Kind::Int: return v.asInt();
    case rt::Value::Kind::Float: return v.asFloat();
    case rt::Value::Kind::String: return v.asString();
    case rt::Value::Kind::Object: break;
  }
  if (auto* r = v.as<rt::Record>()) {
    Json o = Json::object();
    for (const auto& [name, value] : r->entries()) o[name] = toJson(value, depth + 1);
    return o;
  }
  if (auto* a = v.as<rt::Array>()) {
    Json list = Json::array();
    for (const auto& item : a->values()) list.push_back(toJson(item, depth + 1));
    return list;
  }
  return nullptr;
}

// Member `name` of an object as a number; false when absent or not a number.
bool number(const Json& o, const char* name, double& out) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_number()) return false;
  out = it->get<double>();
  return true;
}

// What is wrong with a frame object, or nothing.
const char* addJsonFrame(const std::string& name, const Json& f, GxAtlasFrames& collection) {
  // Every check comes before addAtlasFrame, so an entry with a problem adds nothing. The returned
  // literal is worded to follow the frame's name in a diagnostic; null means the frame was added.
  if (!f.is_object()) return "is not an object";
  auto member = [&](const char* key) -> const Json* {
    auto it = f.find(key);
    return it != f.end() && it->is_object() ? &*it : nullptr;
  };
  const Json* frame = member("frame");
  const Json* sourceSize = member("sourceSize");
  const Json* spriteSourceSize = member("spriteSourceSize");
  if (!frame) return "lacks \"frame\" or it is not an object";
  if (!sourceSize) return "lacks \"sourceSize\" or it is not an object";
  if (!spriteSourceSize) return "lacks \"spriteSourceSize\" or it is not an object";
  bool rotated = false;
  if (auto it = f.find("rotated"); it != f.end()) {
    if (!it->is_boolean()) return "has a \"rotated\" that is not a boolean";
    rotated = it->get<bool>();
  }
  double x, y, w, h, sw, sh, ox, oy;
  if (!number(*frame, "x", x) || !number(*frame, "y", y) || !number(*frame, "w", w) || !number(*frame, "h", h))
    return "has a \"frame\" without numbers x, y, w and h";
  if (!number(*sourceSize, "w", sw) || !number(*sourceSize, "h", sh))
    return "has a \"sourceSize\" without numbers w and h";
  if (!number(*spriteSourceSize, "x", ox) || !number(*spriteSourceSize, "y", oy))
    return "has a \"spriteSourceSize\" without numbers x and y";
  // w and h describe the upright picture, while the region must cover the pixels as stored, so a
  // rotated frame swaps them: w 30 and h 10 give a region 10 wide and 30 tall, which the -90 turn
  // makes 30 by 10 again.
  auto region = rotated ? GxRect::get(x, y, h, w) : GxRect::get(x, y, w, h);
  collection.addAtlasFrame(region, GxPoint::get(sw, sh), GxPoint::get(ox, oy), name,
                           rotated ? GxFrameTurn::NEGATIVE_90 : GxFrameTurn::NONE);
  return nullptr;
}

void readJsonFrames(const atlas::Request& request, const Json& root, GxAtlasFrames& collection) {
  auto skip = [&](const std::string& name, const char* problem) {
    atlas::reportBroken(request, "frame \"" + name + "\" " + problem);
  };
  if (!root.is_object() || !root.contains("frames")) {
    atlas::reportBroken(request, "the JSON holds no \"frames\" member");
    return;
  }
  // The contains test above has to come first: indexing a const JSON object with a missing key is
  // undefined.
  const Json& frames = root["frames"];
  if (frames.is_array()) {
    size_t index = 0;
    for (const Json& f : frames) {
      auto it = f.is_object() ? f.find("filename") : f.end();
      if (!f.is_object() || it == f.end() || !it->is_string()) {
        // Without a text name the entry can only be reported by its position, counted from 0 and
        // including skipped entries: a bad third entry is "#2".
        skip("#" + std::to_string(index), "has no \"filename\" text");
      } else if (const char* problem = addJsonFrame(it->get<std::string>(), f, collection)) {
        skip(it->get<std::string>(), problem);
      }
      ++index;
    }
  } else if (frames.is_object()) {
    for (auto it = frames.begin(); it != frames.end(); ++it)
      if (const char* problem = addJsonFrame(it.key(), it.value(), collection)) skip(it.key(), problem);
  } else {
    atlas::reportBroken(request, "the \"frames\" member is neither a list nor an object");
  }
}

}  // namespace

// Shares addJsonFrame with the JSON reader, so both accept the same frame objects; here the
// problem text is dropped and only its presence decides the result.
bool GxAtlasFrames::texturePackerHelper(const std::string& name, const rt::Value& frame, GxAtlasFrames* collection) {
  if (!collection) return false;
  return addJsonFrame(name, toJson(frame), *collection) == nullptr;
}

rt::Ref<GxAtlasFrames> GxAtlasFrames::fromTexturePackerJson(const rt::Value& source, const rt::Value& description) {
  atlas::Request request;
  rt::Ref<GxAtlasFrames> done;
  Json root;
  // A string goes through begin, which provides request.text; anything else counts as already
  // parsed and goes through beginParsed. When either returns false the call is over and done is
  // the answer, null or not.
  if (description.isString()) {
    if (!atlas::begin(source, description, request, done)) return done;
    // With exceptions turned off the parser returns a discarded value for bad text instead of
    // throwing, which the next test turns into a diagnostic and null.
    root = Json::parse(request.text, nullptr, false);
    if (root.is_discarded()) {
      atlas::report(request.label, "the JSON does not parse");
      return nullptr;
    }
  } else {
    if (!atlas::beginParsed(source, description, request, done)) return done;
    root = toJson(description);
  }
  return atlas::read(request, [&](GxAtlasFrames& collection) { readJsonFrames(request, root, collection); });
}

rt::Ref<GxAtlasFrames> GxAtlasFrames::fromTexturePackerXml(const rt::Value& source, const rt::Value& description) {
  return atlas::readXml(source, description, [](const pugi::xml_node& root, GxAtlasFrames& collection,
                                                const atlas::Request&) {
    for (pugi::xml_node node : root.children()) {
      if (node.type() != pugi::node_element) continue;
      auto integer = [&](const char* name) { return atlas::integerOr0(node.attribute(name).value()); };
      // One of oX and oY is enough to count as trimmed, and the source size and offset then come
      // from oW, oH, oX and oY. With neither, the image is exactly the region and the offset is
      // zero.
      const bool trimmed = node.attribute("oX") || node.attribute("oY");
      const bool rotated = std::string_view(node.attribute("r").value()) == "y";
      std::optional<std::string> name;
      if (pugi::xml_attribute n = node.attribute("n")) name = n.value();
      auto region = GxRect::get(integer("x"), integer("y"), integer("w"), integer("h"));
      auto sourceSize = trimmed ? GxPoint::get(integer("oW"), integer("oH")) : GxPoint::get(region->width, region->height);
      auto offset = trimmed ? GxPoint::get(integer("oX"), integer("oY")) : GxPoint::get(0, 0);
      collection.addAtlasFrame(region, sourceSize, offset, std::move(name),
                               rotated ? GxFrameTurn::NEGATIVE_90 : GxFrameTurn::NONE);
    }
  });
}

GxAtlasFrames::Dimensions GxAtlasFrames::getDimensions(std::string_view line) {
  auto at = [&](char c) { size_t i = line.find(c); return i == std::string_view::npos ? ptrdiff_t(-1) : ptrdiff_t(i); };
  // For "xy: 12, 34" the colon is at 2 and the comma at 6, giving the parts " 12" and " 34". A
  // missing mark counts as -1, so the part after it begins at index 0: without a comma, y is read
  // from the whole line.
  const ptrdiff_t colon = at(':'), comma = at(',');
  Dimensions d;
  d.x = atlas::parseInteger(atlas::clampedPart(line, colon + 1, comma));
  d.y = atlas::parseInteger(atlas::clampedPart(line, comma + 1, ptrdiff_t(line.size())));
  return d;
}

rt::Ref<GxAtlasFrames> GxAtlasFrames::fromLibGdx(const rt::Value& source, const rt::Value& description) {
  atlas::Request request;
  rt::Ref<GxAtlasFrames> done;
  if (!atlas::begin(source, description, request, done)) return done;
  std::vector<std::string_view> lines = atlas::split(atlas::trim(request.text), '\n');
  // The header is five lines, or four when the fourth already holds "repeat:". The size test comes
  // first so that a shorter text is not indexed past its end.
  const size_t header = lines.size() > 3 && lines[3].find("repeat:") != std::string_view::npos ? 4 : 5;
  // This test also keeps the unsigned subtraction below from wrapping. A description that named no
  // asset was taken as the text itself, hence the second message.
  if (lines.size() < header) {
    atlas::report(request.label, request.fromAsset ? "the text is shorter than its header"
                                                   : "names no asset and is not LibGDX text");
    return nullptr;
  }
  return atlas::read(request, [&](GxAtlasFrames& collection) {
    // Each frame takes seven lines, and the division drops an incomplete last one: 25 lines with a
    // header of 5 leave 20, so two frames are read and six lines ignored.
    const size_t records = (lines.size() - header) / 7;
    for (size_t r = 0; r < records; ++r) {
      const std::string_view* l = &lines[header + 7 * r];
      std::string name(l[0]);
      const int32_t angle = l[1].find("true") != std::string_view::npos ? GxFrameTurn::POSITIVE_90 : GxFrameTurn::NONE;
      Dimensions xy = getDimensions(l[2]), size = getDimensions(l[3]), orig = getDimensions(l[4]),
                 off = getDimensions(l[5]);
      const size_t colon = l[6].find(':');
      std::optional<int32_t> index =
          atlas::parseInteger(colon == std::string_view::npos ? l[6] : l[6].substr(colon + 1));
      // An index of 3 turns "walk" into "walk_3", -1 leaves the name alone, and one that cannot be
      // read appends "_null".
      if (!index) name += "_null";
      else if (*index != -1) name += "_" + rt::intToString(*index);
      // The format measures the vertical offset from the bottom of the untrimmed image, a frame
      // from its top: source height 64, offset 10 and height 40 give 64 - 10 - 40 = 14.
      const double h = size.y.value_or(0), sourceHeight = orig.y.value_or(0);
      collection.addAtlasFrame(GxRect::get(xy.x.value_or(0), xy.y.value_or(0), size.x.value_or(0), h),
                               GxPoint::get(orig.x.value_or(0), sourceHeight),
                               GxPoint::get(off.x.value_or(0), sourceHeight - off.y.value_or(0) - h), std::move(name),
                               angle);
    }
  });
}

}  // namespace gx

/*
 * Builds atlas collections from Sparrow XML and from sprite-sheet text, and finds or derives them
 * by border. Both readers go through the shared atlas steps, so a graphic that already has a
 * borderless atlas gives it back unread; otherwise each readable entry becomes one addAtlasFrame
 * call. addBorder asks findFrame for the summed border before it makes a collection, so a border
 * asked for twice gives the same one. The table at the end registers the class and its methods by
 * name.
 */
#include "engine/graphics/frames/GxAtlasFrames.h"

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/AtlasReading.h"
#include "engine/math/GxMath.h"

namespace gx {

// The type is fixed to ATLAS because findFrame searches only that list of the graphic.
void GxAtlasFrames::construct(GxGraphic* p, rt::Ref<GxPoint> b) {
  GxFramesCollection::construct(p, GxFrameCollectionType::ATLAS(), std::move(b));
}

rt::Ref<GxAtlasFrames> GxAtlasFrames::findFrame(GxGraphic* graphic, const rt::Ref<GxPoint>& border) {
  // The coordinates are copied before putWeak releases the point, and the release comes before the
  // null check so that it happens without a graphic too. A missing border counts as 0,0.
  const double bx = border ? border->x : 0, by = border ? border->y : 0;
  if (border) border->putWeak();
  if (!graphic) return nullptr;
  for (const auto& c : graphic->getFramesCollections(GxFrameCollectionType::ATLAS())) {
    // The list holds base references, so the cast confirms the class before the border is
    // compared.
    auto* atlas = dynamic_cast<GxAtlasFrames*>(c.get());
    if (atlas && atlas->border && GxMath::equal(atlas->border->x, bx) && GxMath::equal(atlas->border->y, by))
      return atlas;
  }
  return nullptr;
}

rt::Ref<GxFramesCollection> GxAtlasFrames::addBorder(const rt::Ref<GxPoint>& b) {
  if (!b || !border || !parent) return nullptr;
  auto total = rt::New<GxPoint>(border->x + b->x, border->y + b->y);
  if (auto found = findFrame(parent, total)) return found;
  auto collection = rt::New<GxAtlasFrames>(parent, total);
  // The frames are given b, the addition, while the collection is stored under the total: border
  // 1,1 and b 2,2 give a collection found under 3,3.
  for (size_t i = 0; i < frames.size(); ++i) collection->pushFrame(frames[i]->setBorderTo(b));
  return collection;
}

namespace {

// One "SubTexture" element; false (with the attribute missing) when a
// required attribute is absent.
bool readSubTexture(const pugi::xml_node& node, GxAtlasFrames& collection, const char*& missing) {
  auto attribute = [&](const char* name) { return node.attribute(name); };
  auto require = [&](const char* name, pugi::xml_attribute& out) {
    out = attribute(name);
    // The checks below stop at the first failure, so this names the first absent attribute. It
    // points to a string literal and stays valid for the caller's message.
    if (!out) missing = name;
    return bool(out);
  };
  auto exactlyTrue = [&](const char* name) {
    pugi::xml_attribute a = attribute(name);
    return a && std::string_view(a.value()) == "true";
  };
  pugi::xml_attribute name, x, y, width, height, frameX, frameY, frameWidth, frameHeight;
  if (!require("name", name)) return false;
  // frameX alone marks an entry as trimmed. Once it is present the other three frame attributes
  // are required; without it they are ignored.
  const bool trimmed = bool(attribute("frameX"));
  const bool rotated = exactlyTrue("rotated");
  const bool flipX = exactlyTrue("flipX");
  const bool flipY = exactlyTrue("flipY");
  if (!require("x", x) || !require("y", y) || !require("width", width) || !require("height", height)) return false;
  if (trimmed && (!require("frameX", frameX) || !require("frameY", frameY) || !require("frameWidth", frameWidth) ||
                  !require("frameHeight", frameHeight)))
    return false;
  auto region = GxRect::get(atlas::parseNumber(x.value()), atlas::parseNumber(y.value()),
                            atlas::parseNumber(width.value()), atlas::parseNumber(height.value()));
  // An untrimmed entry takes its source size from the region. Region numbers may have fractions,
  // while the frame attributes are read as integers and count as 0 when unreadable.
  double bx = 0, by = 0, bw = region->width, bh = region->height;
  if (trimmed) {
    bx = atlas::integerOr0(frameX.value());
    by = atlas::integerOr0(frameY.value());
    bw = atlas::integerOr0(frameWidth.value());
    bh = atlas::integerOr0(frameHeight.value());
  }
  // The sign turns round: a frameX of -5 gives an offset of 5.
  auto offset = GxPoint::get(-bx, -by);
  // A rotated region lies on its side in the image, so an untrimmed one of 30 by 50 has a source
  // size of 50 by 30. A trimmed entry's frame size is passed as written.
  auto sourceSize = rotated && !trimmed ? GxPoint::get(bh, bw) : GxPoint::get(bw, bh);
  collection.addAtlasFrame(region, sourceSize, offset, std::string(name.value()),
                           rotated ? GxFrameTurn::NEGATIVE_90 : GxFrameTurn::NONE, flipX, flipY);
  return true;
}

}  // namespace

rt::Ref<GxAtlasFrames> GxAtlasFrames::fromSparrow(const rt::Value& source, const rt::Value& description) {
  return atlas::readXml(source, description, [](const pugi::xml_node& root, GxAtlasFrames& collection,
                                                const atlas::Request& request) {
    for (pugi::xml_node node : root.children("SubTexture")) {
      const char* missing = nullptr;
      // A broken element costs only its own frame: nothing is added before its required attributes
      // are found, and the loop goes on after the report.
      if (!readSubTexture(node, collection, missing))
        atlas::reportBroken(request, std::string(node.name()) + " is missing attribute " + missing);
    }
  });
}

rt::Ref<GxAtlasFrames> GxAtlasFrames::fromSpriteSheetPacker(const rt::Value& source, const rt::Value& description) {
  atlas::Request request;
  rt::Ref<GxAtlasFrames> done;
  if (!atlas::begin(source, description, request, done)) return done;
  if (!request.fromAsset && request.text.find('=') == std::string::npos) {
    atlas::report(request.label, "names no asset and is not sprite-sheet text");
    return nullptr;
  }
  return atlas::read(request, [&](GxAtlasFrames& collection) {
    // Splitting at the line feed alone is enough for Windows line ends, since the trims below drop
    // the carriage return.
    for (std::string_view line : atlas::split(atlas::trim(request.text), '\n')) {
      const size_t equals = line.find('=');
      std::string name(atlas::trim(line.substr(0, equals)));
      int32_t v[4] = {0, 0, 0, 0};
      // A line without an equals sign is all name and keeps the four zeros.
      if (equals != std::string_view::npos) {
        std::string_view rest = line.substr(equals + 1);
        // Only the text up to a second equals sign is read. "idle = 0 16 32 48" gives the region
        // at 0,16 of size 32 by 48; missing or unreadable fields stay 0 and further ones are
        // ignored.
        rest = atlas::trim(rest.substr(0, rest.find('=')));
        std::vector<std::string_view> fields = atlas::split(rest, ' ');
        for (size_t i = 0; i < 4 && i < fields.size(); ++i) v[i] = atlas::integerOr0(fields[i]);
      }
      collection.addAtlasFrame(GxRect::get(v[0], v[1], v[2], v[3]), GxPoint::get(v[2], v[3]), GxPoint::get(0, 0),
                               std::move(name));
    }
  });
}

namespace {
// Both keys are set even when a dimension is absent, which then holds an empty value.
rt::Value dimensionsValue(std::string_view line) {
  GxAtlasFrames::Dimensions d = GxAtlasFrames::getDimensions(line);
  auto record = rt::newRecord();
  record->set("x", d.x ? rt::Value(*d.x) : rt::Value());
  record->set("y", d.y ? rt::Value(*d.y) : rt::Value());
  return rt::Value(record);
}
// Takes a counted reference where texturePackerHelper wants a bare pointer, so the collection
// stays alive during the call.
void helperByName(const std::string& name, const rt::Value& frame, const rt::Ref<GxAtlasFrames>& collection) {
  GxAtlasFrames::texturePackerHelper(name, frame, collection.get());
}
}  // namespace

GX_DEFINE_CLASS(GxAtlasFrames, "gx.graphics.frames.GxAtlasFrames") {
  using A = GxAtlasFrames;
  // Callers by name depend on these strings, so they must stay when a C++ method is renamed.
  // getDimensions and texturePackerHelper go through the adapters above.
  c.method("addBorder", &A::addBorder)
      .staticMethod("findFrame", &A::findFrame)
      .staticMethod("fromSparrow", &A::fromSparrow)
      .staticMethod("fromSpriteSheetPacker", &A::fromSpriteSheetPacker)
      .staticMethod("fromTexturePackerJson", &A::fromTexturePackerJson)
      .staticMethod("fromTexturePackerXml", &A::fromTexturePackerXml)
      .staticMethod("fromLibGdx", &A::fromLibGdx)
      .staticMethod("getDimensions", &dimensionsValue)
      .staticMethod("texturePackerHelper", &helperByName)
      .constructor<GxGraphic*, rt::Ref<GxPoint>>();
}

}  // namespace gx

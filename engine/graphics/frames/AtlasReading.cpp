/*
 * Runs the steps the atlas readers have in common. A reader calls begin or beginParsed and, when
 * that gives false, returns whatever was put in done; otherwise it hands read a callback that
 * fills a new collection. readXml chains these steps with the parse for XML descriptions. The
 * Request carries the state between them, and its problem count, raised while the callback runs,
 * decides afterwards whether a collection without frames is a valid empty atlas or a failed read.
 */
#include "engine/graphics/frames/AtlasReading.h"

#include "engine/graphics/BitmapFrontEnd.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Utf8.h"

namespace gx::atlas {

namespace {
// The first line of an inline description, shortened, as its name.
std::string inlineLabel(std::string_view text) {
  // Trimmed first, so that blank lines at the start do not leave an empty label. Without a line
  // break the search gives npos and the whole text is kept.
  std::string_view first = trim(text);
  first = first.substr(0, first.find_first_of("\r\n"));
  constexpr size_t kShown = 40;
  if (rt::utf8::length(first) <= kShown) return "description \"" + rt::utf8::sanitize(first) + "\"";
  return "description \"" + rt::utf8::slice(first, 0, kShown) + "...\"";
}
}  // namespace

namespace {
// Steps 1 and 2: the graphic, and a collection read before.
bool takeGraphic(const rt::Value& source, Request& request, rt::Ref<GxAtlasFrames>& done) {
  done = nullptr;
  auto cache = BitmapFrontEnd::instance();
  request.graphic = cache ? cache->add(source) : nullptr;
  if (!request.graphic) return false;
  // The description plays no part in this look-up: a graphic whose borderless atlas was read
  // before gives that one back, whatever description comes with it now.
  done = GxAtlasFrames::findFrame(request.graphic.get());
  return !done;
}
}  // namespace

void report(const std::string& label, std::string_view message) {
  GX_TRACE("Texture atlas " + label + ": " + std::string(message));
}

void reportBroken(const Request& request, std::string_view message) {
  // The count is mutable so that a callback can raise it through the const request it is given.
  ++request.problems;
  report(request.label, message);
}

bool begin(const rt::Value& source, const rt::Value& description, Request& request, rt::Ref<GxAtlasFrames>& done) {
  if (!takeGraphic(source, request, done)) return false;
  // done is still null here, so a description that is not a string ends the reader with null and
  // no diagnostic.
  if (!description.isString()) return false;
  const std::string& d = description.asString();
  GxAssetCatalogue* assets = BitmapFrontEnd::assets();
  // A string the catalogue knows is an asset id; any other string is taken as the description
  // itself. A mistyped id therefore travels on as text until a reader's own check refuses it.
  if (assets && assets->exists(d)) {
    request.label = "\"" + rt::utf8::sanitize(d) + "\"";
    request.fromAsset = true;
    std::optional<std::string> text = assets->getText(d);
    if (!text) {
      report(request.label, "the asset has no text");
      return false;
    }
    request.text = std::move(*text);
  } else {
    request.label = inlineLabel(d);
    request.text = d;
  }
  return true;
}

rt::Ref<GxAtlasFrames> read(const Request& request, const std::function<void(GxAtlasFrames&)>& frames) {
  auto collection = rt::New<GxAtlasFrames>(request.graphic.get());
  try {
    frames(*collection);
  } catch (const std::exception& e) {
    // The collection must leave the graphic's list, or the next read would find it there and
    // return it half filled.
    report(request.label, e.what());
    request.graphic->removeFrameCollection(collection);
    return nullptr;
  }
  // One good frame is enough: three entries with one broken keep two frames. No frames and one
  // problem is refused, while no frames and no problems gives the empty collection.
  if (collection->get_numFrames() > 0 || request.problems == 0) return collection;
  report(request.label, "no frame could be read");
  request.graphic->removeFrameCollection(collection);
  return nullptr;
}

// Reads an XML description whole; null with a diagnostic when it does not
// parse or holds no element.
bool parseXml(const Request& request, pugi::xml_document& doc) {
  if (!request.fromAsset && request.text.find('<') == std::string::npos) {
    report(request.label, "names no asset and is not XML text");
    return false;
  }
  pugi::xml_parse_result result = doc.load_buffer(request.text.data(), request.text.size());
  // pugixml has a separate status for a document without an element, and it too counts as failure,
  // so it is tested before the general parse error.
  if (result.status == pugi::status_no_document_element || (result && !doc.document_element())) {
    report(request.label, "the XML holds no element");
    return false;
  }
  if (!result) {
    report(request.label, std::string("the XML does not parse: ") + result.description() + " at offset " +
                                     std::to_string(result.offset));
    return false;
  }
  return true;
}

bool beginParsed(const rt::Value& source, const rt::Value& description, Request& request,
                 rt::Ref<GxAtlasFrames>& done) {
  if (!takeGraphic(source, request, done)) return false;
  if (description.isNull()) return false;
  request.label = "parsed description";
  return true;
}

rt::Ref<GxAtlasFrames> readXml(const rt::Value& source, const rt::Value& description, const XmlFrames& frames) {
  Request request;
  rt::Ref<GxAtlasFrames> done;
  if (!begin(source, description, request, done)) return done;
  pugi::xml_document doc;
  if (!parseXml(request, doc)) return nullptr;
  const pugi::xml_node root = doc.document_element();
  // root points into doc, which stays alive because read runs the callback before it returns.
  return read(request, [&](GxAtlasFrames& collection) { frames(root, collection, request); });
}

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return (c >= 9 && c <= 13) || c == 32; };
  size_t a = 0, b = s.size();
  while (a < b && space(s[a])) ++a;
  while (b > a && space(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      // What follows the last separator is a part too, so an empty text gives one empty part. The
      // parts are views into s and must not outlive its characters.
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

std::optional<int32_t> parseInteger(std::string_view s) { return rt::parseInt(s, rt::IntOverflow::Saturate); }

double parseNumber(std::string_view s) { return rt::parseFloat(s); }

std::string_view clampedPart(std::string_view s, ptrdiff_t from, ptrdiff_t to) {
  const ptrdiff_t n = ptrdiff_t(s.size());
  auto clamp = [n](ptrdiff_t i) { return i < 0 ? 0 : (i > n ? n : i); };
  // In a text of 5, from 7 and to 2 become 5 and 2, are swapped, and give the characters at 2, 3
  // and 4.
  from = clamp(from), to = clamp(to);
  if (from > to) std::swap(from, to);
  return s.substr(size_t(from), size_t(to - from));
}

}  // namespace gx::atlas

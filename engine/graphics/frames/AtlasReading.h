#pragma once
// The steps the atlas readers share: taking the graphic, returning a
// collection read before, turning the description into text, and the rules
// for numbers and white space in descriptions. Internal to the readers.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"

namespace gx::atlas {

// What a reader works on, once the common steps have run.
struct Request {
  rt::Ref<GxGraphic> graphic;
  std::string text;   // the description's text
  std::string label;  // how diagnostics name the description
  bool fromAsset = false;
  // Entries the reader found broken; a description without any is
  // well-formed, and without entries it gives its empty collection.
  mutable int32_t problems = 0;
};

// The common steps. Sets `done` to the reader's result when it is already
// known (no graphic, a collection read before, no description, an unreadable
// asset); otherwise fills the request.
bool begin(const rt::Value& source, const rt::Value& description, Request& request, rt::Ref<GxAtlasFrames>& done);

// The same for a description that is already parsed (not text).
bool beginParsed(const rt::Value& source, const rt::Value& description, Request& request,
                 rt::Ref<GxAtlasFrames>& done);
// Parses an XML description whole; false, with a diagnostic, when it does
// not parse or holds no element (or, not from an asset, holds no "<").
bool parseXml(const Request& request, pugi::xml_document& doc);

// Reads the frames into a new collection registered on the graphic; a read
// that adds no frame, or raises, leaves nothing registered and gives null.
rt::Ref<GxAtlasFrames> read(const Request& request, const std::function<void(GxAtlasFrames&)>& frames);

// The whole road of an XML reader: the common steps, the parse, then the
// frames read from the root element.
using XmlFrames = std::function<void(const pugi::xml_node& root, GxAtlasFrames&, const Request&)>;
rt::Ref<GxAtlasFrames> readXml(const rt::Value& source, const rt::Value& description, const XmlFrames& frames);

// One diagnostic line about a description.
void report(const std::string& label, std::string_view message);
// The same for a broken entry met while reading: counted in the request.
void reportBroken(const Request& request, std::string_view message);

// White space of descriptions: character codes 9 to 13 and 32.
std::string_view trim(std::string_view s);
// Splits at every occurrence of the separator (empty parts kept).
std::vector<std::string_view> split(std::string_view s, char separator);
// Decimal (held at the int32 limits) or "0x" hexadecimal; nothing without digits.
std::optional<int32_t> parseInteger(std::string_view s);
inline int32_t integerOr0(std::string_view s) { return parseInteger(s).value_or(0); }
// The longest numeric prefix, else NaN.
double parseNumber(std::string_view s);
// Code units [from, to) with both clamped to the text and put in order.
std::string_view clampedPart(std::string_view s, ptrdiff_t from, ptrdiff_t to);

}  // namespace gx::atlas

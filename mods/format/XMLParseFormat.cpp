#include "mods/format/XMLParseFormat.h"

#include "mods/format/XMLMerge.h"
#include "mods/util/Util.h"
#include "runtime/Error.h"

namespace mods {

namespace {

// Why the game's readers would not take an appended text; empty when they
// would. The append joins texts: a mod's document type declaration (with its
// entities) or a nest past the readers' depth would otherwise reach the
// game's atlas readers and turn the game's own image into the placeholder.
std::string unreadable(const std::string& text) {
  std::unique_ptr<platform::XmlDocument> document;
  try {
    document = platform::XmlDocument::parse(text);
  } catch (const std::exception& e) {
    return std::string("the result does not parse: ") + e.what();
  }
  platform::XmlNode element;
  for (const platform::XmlNode& node : document->root().children()) {
    if (node.kind() == platform::XmlNodeKind::Doctype) return "the result holds a document type declaration";
    if (node.isElement() && !element) element = node;
  }
  if (!element) return "the result holds no element";
  return {};
}

}  // namespace

std::string XMLParseFormat::append(const std::string& base, const std::string& inserted, const std::string& id) {
  std::string out = stripHeaders && stripFooters ? Util::appendSpecialXML(base, inserted, *stripHeaders, *stripFooters)
                                                 : Util::appendXML(base, inserted);
  if (const std::string why = unreadable(out); !why.empty())
    throw rt::Error("Error appending XML files (" + id + ") " + why);
  return out;
}

std::string XMLParseFormat::merge(const std::string& base, const std::string& inserted, const std::string& id) {
  std::unique_ptr<platform::XmlDocument> into, from;
  try {
    into = parse(base);
    from = parse(inserted);
  } catch (const std::exception& e) {
    throw rt::Error("Error parsing XML files during merge (" + id + ") " + e.what());
  }
  try {
    XMLMerge::mergeXMLNodes(into->root(), from->root());
  } catch (const std::exception& e) {
    throw rt::Error("Error combining XML files during merge (" + id + ") " + e.what());
  }
  return print(*into);
}

GX_DEFINE_CLASS(XMLParseFormat, "modkit.parse.XMLParseFormat") { c.field("prettyPrint", &XMLParseFormat::prettyPrint); }

}  // namespace mods

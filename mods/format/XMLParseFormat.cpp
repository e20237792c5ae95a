#include "mods/format/XMLParseFormat.h"

#include "mods/format/XMLMerge.h"
#include "mods/util/Util.h"
#include "runtime/Error.h"

namespace mods {

std::string XMLParseFormat::append(const std::string& base, const std::string& inserted, const std::string&) {
  if (stripHeaders && stripFooters) return Util::appendSpecialXML(base, inserted, *stripHeaders, *stripFooters);
  return Util::appendXML(base, inserted);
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

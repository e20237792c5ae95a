/*
 * Parses XML text into a pugixml tree and prints it back, keeping pugixml out of the header behind
 * Impl. Parsing loads the tree, then measures its nesting before anyone receives it, so code that
 * recurses over a parsed document can rely on the depth limit.
 */
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "runtime/Error.h"

namespace platform {

struct XmlDocument::Impl {
  pugi::xml_document doc;
};

namespace {

// The deepest element nesting, walked with an explicit stack.
int depthOf(const pugi::xml_node& root) {
  int deepest = 0;
  std::vector<std::pair<pugi::xml_node, int>> open{{root, 0}};
  while (!open.empty()) {
    auto [node, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    // One level past the limit already settles the answer. The document node is depth 0 and text
    // counts as a level: 512 nested elements pass, but text inside the innermost sits at 513.
    if (deepest > XmlDocument::MAX_DEPTH) break;
    for (pugi::xml_node c : node.children()) open.emplace_back(c, depth + 1);
  }
  return deepest;
}

}  // namespace

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::parse(std::string_view text) {
  auto doc = std::make_unique<XmlDocument>();
  // pugixml parses its own copy, so the text may go away afterwards.
  pugi::xml_parse_result r = doc->impl_->doc.load_buffer(text.data(), text.size(),
                                                         pugi::parse_full | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  // A document without an element (empty, or only comments) still reads.
  if (!r && r.status != pugi::status_no_document_element) throw rt::Error(std::string(r.description()) + " at offset " + std::to_string(r.offset));
  if (depthOf(doc->impl_->doc) > MAX_DEPTH)
    throw rt::Error("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
  return doc;
}

// This is the document node, not the top element; the handle dangles once the XmlDocument is
// destroyed.
XmlNode XmlDocument::root() const { return XmlNode(impl_->doc.internal_object()); }

std::string XmlDocument::print(bool pretty) const {
  std::ostringstream out;
  const unsigned flags = (pretty ? pugi::format_indent : pugi::format_raw) | pugi::format_no_declaration;
  impl_->doc.save(out, "  ", flags, pugi::encoding_utf8);
  return out.str();
}

}  // namespace platform

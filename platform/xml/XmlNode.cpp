/*
 * Reads and edits a pugixml tree through bare node pointers. Each method wraps its pointer in a
 * temporary pugi::xml_node, does its work there, and returns copied strings or new handles.
 * Handles to the same node share its state, so a change made through one is seen through the
 * others. Absent nodes need few checks because pugixml's null node answers with empty results.
 */
#include "platform/xml/XmlNode.h"

#include <pugixml.hpp>

namespace platform {

namespace {

// Must stay the inverse of kind() below. None becomes node_null, which append_child refuses.
pugi::xml_node_type typeOf(XmlNodeKind kind) {
  switch (kind) {
    case XmlNodeKind::Document: return pugi::node_document;
    case XmlNodeKind::Element: return pugi::node_element;
    case XmlNodeKind::PCData: return pugi::node_pcdata;
    case XmlNodeKind::CData: return pugi::node_cdata;
    case XmlNodeKind::Comment: return pugi::node_comment;
    case XmlNodeKind::Doctype: return pugi::node_doctype;
    case XmlNodeKind::ProcessingInstruction: return pugi::node_pi;
    case XmlNodeKind::Declaration: return pugi::node_declaration;
    case XmlNodeKind::None: break;
  }
  return pugi::node_null;
}

}  // namespace

XmlNodeKind XmlNode::kind() const {
  switch (pugi::xml_node(node_).type()) {
    case pugi::node_document: return XmlNodeKind::Document;
    case pugi::node_element: return XmlNodeKind::Element;
    case pugi::node_pcdata: return XmlNodeKind::PCData;
    case pugi::node_cdata: return XmlNodeKind::CData;
    case pugi::node_comment: return XmlNodeKind::Comment;
    case pugi::node_doctype: return XmlNodeKind::Doctype;
    case pugi::node_pi: return XmlNodeKind::ProcessingInstruction;
    case pugi::node_declaration: return XmlNodeKind::Declaration;
    case pugi::node_null: break;
  }
  return XmlNodeKind::None;
}

std::string XmlNode::name() const { return pugi::xml_node(node_).name(); }

// Empty for an element, whose text lives in its PCData or CData children.
std::string XmlNode::value() const { return pugi::xml_node(node_).value(); }

XmlNode XmlNode::parent() const { return XmlNode(pugi::xml_node(node_).parent().internal_object()); }

std::optional<std::string> XmlNode::attribute(const std::string& name) const {
  pugi::xml_attribute a = pugi::xml_node(node_).attribute(name.c_str());
  // Tells a missing attribute from an empty one: a="" gives an empty string, no a gives nullopt.
  if (!a) return std::nullopt;
  return std::string(a.value());
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (pugi::xml_attribute a : pugi::xml_node(node_).attributes()) out.emplace_back(a.name(), a.value());
  return out;
}

void XmlNode::setAttribute(const std::string& name, const std::string& value) {
  pugi::xml_node n(node_);
  // Only these two kinds carry attributes; an empty handle has type node_null and leaves here too.
  if (n.type() != pugi::node_element && n.type() != pugi::node_declaration) return;
  pugi::xml_attribute a = n.attribute(name.c_str());
  if (!a) a = n.append_attribute(name.c_str());
  a.set_value(value.c_str());
}

// The list is a snapshot, so children appended while a caller loops over it do not show up in it.
std::vector<XmlNode> XmlNode::children() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node c : pugi::xml_node(node_).children()) out.emplace_back(c.internal_object());
  return out;
}

std::vector<XmlNode> XmlNode::elements(const std::optional<std::string>& name) const {
  std::vector<XmlNode> out;
  // Looks at direct children only. The name is compared whole, prefix included: "b" does not match
  // <a:b>.
  for (pugi::xml_node c : pugi::xml_node(node_).children())
    if (c.type() == pugi::node_element && (!name || *name == c.name())) out.emplace_back(c.internal_object());
  return out;
}

XmlNode XmlNode::firstElement(const std::optional<std::string>& name) const {
  for (pugi::xml_node c : pugi::xml_node(node_).children())
    if (c.type() == pugi::node_element && (!name || *name == c.name())) return XmlNode(c.internal_object());
  return XmlNode();
}

XmlNode XmlNode::appendChild(XmlNodeKind kind, const std::string& name, const std::string& value) {
  // pugixml refuses a child under anything but a document or element, and a declaration or doctype
  // anywhere but directly under the document.
  pugi::xml_node child = pugi::xml_node(node_).append_child(typeOf(kind));
  if (!child) return XmlNode();
  // A processing instruction passes both tests: name "a" and value "b" print as <?a b?>. A
  // declaration passes neither, as pugixml names it "xml" itself and its content is attributes.
  if (kind == XmlNodeKind::Element || kind == XmlNodeKind::ProcessingInstruction) child.set_name(name.c_str());
  if (kind != XmlNodeKind::Element && kind != XmlNodeKind::Declaration) child.set_value(value.c_str());
  return XmlNode(child.internal_object());
}

}  // namespace platform

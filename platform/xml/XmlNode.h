#pragma once
// A handle on one node of an XML document: cheap to copy, valid while its
// document lives. A default handle is "no node": it has no name, no children
// and every change on it does nothing.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace platform {

enum class XmlNodeKind { None, Document, Element, PCData, CData, Comment, Doctype, ProcessingInstruction, Declaration };

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}

  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const XmlNode& other) const { return node_ == other.node_; }

  XmlNodeKind kind() const;
  bool isElement() const { return kind() == XmlNodeKind::Element; }
  bool isDocument() const { return kind() == XmlNodeKind::Document; }
  // The element's (or processing instruction's) name; empty for other kinds.
  std::string name() const;
  // The text of character data, CDATA, comments, doctypes and processing
  // instructions.
  std::string value() const;
  XmlNode parent() const;

  std::optional<std::string> attribute(const std::string& name) const;
  std::vector<std::pair<std::string, std::string>> attributes() const;
  // Sets or adds the attribute (an added one goes last).
  void setAttribute(const std::string& name, const std::string& value);

  std::vector<XmlNode> children() const;
  // The element children, in document order; with a name, only those.
  std::vector<XmlNode> elements(const std::optional<std::string>& name = {}) const;
  XmlNode firstElement(const std::optional<std::string>& name = {}) const;

  // A new last child of the kind, named (elements, processing instructions)
  // and valued (the text kinds) as given. No node for a kind this node cannot
  // hold.
  XmlNode appendChild(XmlNodeKind kind, const std::string& name = "", const std::string& value = "");

 private:
  pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace platform

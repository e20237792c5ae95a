#pragma once
// An XML document read from outside the program (mod files, the game's data
// files): every node kind is kept, white space between elements included, so
// that a document printed raw comes back as it was read.
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml/XmlNode.h"

namespace platform {

class XmlDocument {
 public:
  // Deeper documents count as unreadable: the tree walks over them recurse.
  static constexpr int MAX_DEPTH = 512;

  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Raises rt::Error with the parser's message (and the byte offset).
  static std::unique_ptr<XmlDocument> parse(std::string_view text);

  XmlNode root() const;
  // Raw (the nodes as they stand) unless pretty; no declaration is added.
  std::string print(bool pretty = false) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

#include "mods/format/XMLMerge.h"

#include <algorithm>

#include "mods/util/Util.h"
#include "runtime/Error.h"

namespace mods {

struct XMLMerge::Walk {
  const std::vector<std::string>& signatures;
  const MergeMap& map;
  size_t steps = 0;
};

namespace {

using Node = platform::XmlNode;

void spend(size_t& steps, size_t amount = 1) {
  steps += amount;
  if (steps > XMLMerge::MAX_STEPS) throw rt::Error("the merge takes more than " + std::to_string(XMLMerge::MAX_STEPS) + " steps");
}

size_t sizeOf(const Node& node) {
  size_t n = 1;
  for (const Node& c : node.children()) n += sizeOf(c);
  return n;
}

// The element's name; a document's (or anything else's) is empty.
std::string nameOf(const Node& node) { return node.isElement() ? node.name() : std::string(); }

// The pair a merge element records: its "key" and its attribute of that name.
std::pair<std::string, std::optional<std::string>> pairOf(const Node& mergeElement) {
  const std::string key = mergeElement.attribute("key").value_or("");
  return {key, key.empty() ? std::nullopt : mergeElement.attribute(key)};
}

}  // namespace

void XMLMerge::mergeXMLNodes(Node base, Node merge) {
  if (!merge) return;
  std::vector<std::string> signatures{""};
  const MergeMap map = getNodeMergeMap(merge, signatures);
  Walk walk{signatures, map};
  mergeXML(base, merge, walk);
}

XMLMerge::MergeMap XMLMerge::getNodeMergeMap(const Node& node, std::vector<std::string>& signatures) {
  MergeMap map;
  if (!node) return map;
  for (const Node& child : node.elements()) {
    if (child.name() == "merge") continue;
    MergeMap inner = getNodeMergeMap(child, signatures);
    map = mergeMapsDestructively(std::move(map), inner);
    const Node m = child.firstElement("merge");
    if (!m) continue;
    auto [key, value] = pairOf(m);
    const std::string signature = getNodeSignature(child);
    auto& items = map[signature];
    items.push_back(key);
    items.push_back(value);
    if (std::find(signatures.begin(), signatures.end(), signature) == signatures.end())
      signatures.push_back(signature);
  }
  return map;
}

XMLMerge::MergeMap XMLMerge::mergeMapsDestructively(MergeMap a, MergeMap& b) {
  for (auto it = b.begin(); it != b.end();) {
    auto found = a.find(it->first);
    if (found != a.end()) {
      found->second.insert(found->second.end(), it->second.begin(), it->second.end());
      ++it;
    } else {
      a.emplace(it->first, std::move(it->second));
      it = b.erase(it);
    }
  }
  return a;
}

std::string XMLMerge::getNodeSignature(const Node& node) {
  std::vector<std::string> names;
  for (Node at = node; at && at.isElement(); at = at.parent()) names.push_back(at.name());
  std::reverse(names.begin(), names.end());
  return Util::uJoin(names, ".");
}

void XMLMerge::mergeXML(Node a, Node b, Walk& walk) {
  if (!a || !b || nameOf(a) != nameOf(b)) return;
  const std::string signature = getNodeSignature(a);
  if (signature != getNodeSignature(b)) return;
  mergeXML(a, b, signature, walk);
}

// a and b have the same name and signature here; so do the child pairs it
// walks into, whose signature is this one and the child's name.
void XMLMerge::mergeXML(Node a, Node b, const std::string& signature, Walk& walk) {
  spend(walk.steps);
  for (const std::string& s : walk.signatures) {
    if (!s.starts_with(signature)) continue;
    if (s == signature) {
      const auto found = walk.map.find(s);
      if (found == walk.map.end()) {
        if (!s.empty()) continue;
        if (!a.isDocument() || !b.isDocument()) return;
        mergeXML(a.firstElement(), b.firstElement(), walk);
        continue;
      }
      const auto& items = found->second;
      if (items.size() < 2 || items.size() % 2) continue;
      // b's own first merge child must name the pair too, or two keyed merge
      // items would both land on every base item that either selects.
      const Node own = b.firstElement("merge");
      if (!own) continue;
      const auto mine = pairOf(own);
      size_t times = 0;
      for (size_t i = 0; i + 1 < items.size(); i += 2)
        if (items[i].value_or("") == mine.first && items[i + 1] == mine.second) ++times;
      if (times == 0 || a.attribute(mine.first) != mine.second) continue;
      while (times-- > 0) mergeXMLWork(a, b, true, true, walk.steps);
      continue;
    }
    std::vector<std::pair<Node, std::string>> theirs;
    for (const Node& d : b.elements()) theirs.emplace_back(d, d.name());
    for (const Node& c : a.elements()) {
      const std::string name = c.name();
      const std::string inner = signature.empty() ? name : signature + "." + name;
      for (const auto& [d, dName] : theirs)
        if (dName == name) mergeXML(c, d, inner, walk);
    }
  }
}

void XMLMerge::mergeXMLWork(Node a, Node b, bool children, bool attributes) {
  size_t steps = 0;
  mergeXMLWork(a, b, children, attributes, steps);
}

void XMLMerge::mergeXMLWork(Node a, Node b, bool children, bool attributes, size_t& steps) {
  spend(steps);
  if (!a || !b) return;
  if (a.isDocument()) a = a.firstElement();
  if (b.isDocument()) b = b.firstElement();
  if (!a.isElement() || !b.isElement() || a.name() == "merge" || b.name() == "merge") return;
  if (children) {
    for (const Node& c : b.elements()) {
      const std::string name = c.name();
      if (name == "merge") continue;
      const size_t n = countNodes(a, name);
      const size_t m = countNodes(b, name);
      if (n == 1 && m == 1) {
        mergeXMLWork(a.firstElement(name), c, true, true, steps);
        continue;
      }
      spend(steps, sizeOf(c));
      Util::copyXml(c, a);
    }
  }
  if (attributes)
    for (const auto& [name, value] : b.attributes()) a.setAttribute(name, value);
}

size_t XMLMerge::countNodes(const Node& node, const std::string& name) { return node.elements(name).size(); }

}  // namespace mods

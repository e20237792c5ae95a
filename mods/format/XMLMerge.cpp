#include "mods/format/XMLMerge.h"

#include <algorithm>
#include <unordered_map>

#include "mods/util/Util.h"
#include "runtime/Error.h"

namespace mods {

struct XMLMerge::Walk {
  const std::vector<std::string>& signatures;
  const MergeMap& map;
  Budget steps;
};

namespace {

using Node = platform::XmlNode;

template <class Budget>
void spend(Budget& steps, size_t amount = 1) {
  steps.used += amount;
  if (steps.used > steps.limit) throw rt::Error("the merge takes more than " + std::to_string(steps.limit) + " steps");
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
  Walk walk{signatures, map, {}};
  walk.steps.limit = std::min(MAX_STEPS, MIN_STEPS + STEPS_PER_NODE * (sizeOf(base) + sizeOf(merge)));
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
  spend(walk.steps, VISIT_STEPS);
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
    mergeChildren(a, b, signature, walk);
  }
}

// Every child c of a against every same-named child d of b, c by c and d in
// b's order. When the pair's signature leads nowhere deeper, the walk into a
// pair only combines it when d's own merge pair selects c, so each c looks up
// the d that select it instead of visiting all of them (an atlas of 3 000
// items and a merge of 100 would be 300 000 visits). The steps are counted as
// if every pair were visited, so the step cap raises exactly as it would.
void XMLMerge::mergeChildren(Node a, Node b, const std::string& signature, Walk& walk) {
  spend(walk.steps, VISIT_STEPS);
  std::unordered_map<std::string, std::vector<Node>> theirs;
  for (const Node& d : b.elements()) theirs[d.name()].push_back(d);
  std::unordered_map<std::string, Selectors> selectors;
  for (const Node& c : a.elements()) {
    const std::string name = c.name();
    const auto group = theirs.find(name);
    if (group == theirs.end()) continue;
    const std::string inner = signature.empty() ? name : signature + "." + name;
    const std::vector<Node>& ds = group->second;
    if (leadsDeeper(inner, walk.signatures)) {
      for (const Node& d : ds) mergeXML(c, d, inner, walk);
      continue;
    }
    auto known = selectors.find(name);
    if (known == selectors.end()) known = selectors.emplace(name, selectorsOf(ds, inner, walk)).first;
    spend(walk.steps, ds.size());
    const Selectors& by = known->second;
    for (size_t next = 0;;) {
      // c's attributes are read again after each combination: a merge item
      // may rewrite the very attribute the later ones select by.
      size_t best = SIZE_MAX;
      for (const auto& [key, byValue] : by.keys) {
        const auto listed = byValue.find(c.attribute(key));
        if (listed == byValue.end()) continue;
        const auto at = std::lower_bound(listed->second.begin(), listed->second.end(), next);
        if (at != listed->second.end()) best = std::min(best, *at);
      }
      if (best == SIZE_MAX) break;
      for (size_t n = by.times[best]; n > 0; --n) mergeXMLWork(c, ds[best], true, true, walk.steps);
      next = best + 1;
    }
  }
}

bool XMLMerge::leadsDeeper(const std::string& signature, const std::vector<std::string>& signatures) {
  return std::any_of(signatures.begin(), signatures.end(),
                     [&](const std::string& s) { return s != signature && s.starts_with(signature); });
}

// For each d: how many of the signature's recorded pairs are d's own first
// merge pair (the times a selected pair is combined), and the index of the d
// by that pair. The recorded pairs are counted once, so each d costs one
// lookup: a merge of 48 000 keyed items compared every item with every other.
XMLMerge::Selectors XMLMerge::selectorsOf(const std::vector<Node>& ds, const std::string& signature,
                                          const Walk& walk) {
  Selectors out;
  out.times.assign(ds.size(), 0);
  const auto found = walk.map.find(signature);
  if (found == walk.map.end()) return out;
  const auto& items = found->second;
  if (items.size() < 2 || items.size() % 2) return out;
  std::map<std::pair<std::string, std::optional<std::string>>, size_t> recorded;
  for (size_t i = 0; i + 1 < items.size(); i += 2) ++recorded[{items[i].value_or(""), items[i + 1]}];
  for (size_t k = 0; k < ds.size(); ++k) {
    const Node own = ds[k].firstElement("merge");
    if (!own) continue;
    auto mine = pairOf(own);
    const auto times = recorded.find(mine);
    if (times == recorded.end()) continue;
    out.times[k] = times->second;
    out.keys[mine.first][std::move(mine.second)].push_back(k);
  }
  return out;
}

void XMLMerge::mergeXMLWork(Node a, Node b, bool children, bool attributes) {
  Budget steps;
  mergeXMLWork(a, b, children, attributes, steps);
}

void XMLMerge::mergeXMLWork(Node a, Node b, bool children, bool attributes, Budget& steps) {
  spend(steps, VISIT_STEPS);
  if (!a || !b) return;
  if (a.isDocument()) a = a.firstElement();
  if (b.isDocument()) b = b.firstElement();
  if (!a.isElement() || !b.isElement() || a.name() == "merge" || b.name() == "merge") return;
  if (children) {
    // The counts by name, kept as copies are appended to a: looking them up
    // per child made a merge element of many children quadratic.
    const std::vector<Node> theirs = b.elements();
    std::unordered_map<std::string, size_t> inB;
    for (const Node& c : theirs) ++inB[c.name()];
    std::unordered_map<std::string, std::pair<size_t, Node>> inA;  // count, first
    for (const Node& c : a.elements()) {
      auto& [count, first] = inA[c.name()];
      if (count++ == 0) first = c;
    }
    for (const Node& c : theirs) {
      const std::string name = c.name();
      if (name == "merge") continue;
      auto& [n, first] = inA[name];
      if (n == 1 && inB[name] == 1) {
        mergeXMLWork(first, c, true, true, steps);
        continue;
      }
      spend(steps, sizeOf(c));
      const Node copy = Util::copyXml(c, a);
      if (n++ == 0) first = copy;
    }
  }
  if (attributes)
    for (const auto& [name, value] : b.attributes()) a.setAttribute(name, value);
}

size_t XMLMerge::countNodes(const Node& node, const std::string& name) { return node.elements(name).size(); }

}  // namespace mods

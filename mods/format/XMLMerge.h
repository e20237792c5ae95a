#pragma once
// Merges a mod's XML merge document into a base document in place. Elements
// of the merge document that hold a <merge key="k" k="v"/> child select the
// base elements at the same place whose attribute k is v; each selected pair
// is combined: attributes copied over, uniquely named children combined
// recursively, every other child appended as a copy.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml/XmlNode.h"

namespace mods {

class XMLMerge {
 public:
  using Node = platform::XmlNode;
  // Signature to its (key, value) pairs, flattened: key, value, key, ...
  using MergeMap = std::map<std::string, std::vector<std::optional<std::string>>>;

  // Hostile documents can make the walk's cross products explode: past this
  // many steps the merge raises. A pair looked at or a node copied is one
  // step; a visit into a pair of elements, or into their children, costs
  // tens of those (signature scans, lookups, small allocations), so it
  // counts VISIT_STEPS: a short hostile nest stops in a fraction of a second
  // while a 3 000-item atlas merged with 100 keyed items (about 600 000
  // steps) stays far below.
  static constexpr size_t MAX_STEPS = 20'000'000;
  static constexpr size_t VISIT_STEPS = 64;
  // The steps one merge may take also grow only with its input (the nodes
  // of both documents): a 267-byte hostile pair took half a minute under
  // the sanitizers before it met MAX_STEPS. The atlas above needs about
  // 190 steps a node.
  static constexpr size_t STEPS_PER_NODE = 4096;
  static constexpr size_t MIN_STEPS = 65536;

  static void mergeXMLNodes(Node base, Node merge);
  static MergeMap getNodeMergeMap(const Node& node, std::vector<std::string>& signatures);
  static MergeMap mergeMapsDestructively(MergeMap a, MergeMap& b);
  static std::string getNodeSignature(const Node& node);
  static void mergeXMLWork(Node a, Node b, bool children = true, bool attributes = true);
  static size_t countNodes(const Node& node, const std::string& name);

 private:
  struct Walk;
  struct Budget {
    size_t used = 0;
    size_t limit = MAX_STEPS;
  };
  // Which merge elements of one name select a base element: by their merge
  // key, then its value, their indexes in order; and how often each combines.
  struct Selectors {
    std::map<std::string, std::map<std::optional<std::string>, std::vector<size_t>>> keys;
    std::vector<size_t> times;
  };
  static void mergeChildren(Node a, Node b, const std::string& signature, Walk& walk);
  static bool leadsDeeper(const std::string& signature, const std::vector<std::string>& signatures);
  static Selectors selectorsOf(const std::vector<Node>& ds, const std::string& signature, const Walk& walk);
  static void mergeXML(Node a, Node b, Walk& walk);
  static void mergeXML(Node a, Node b, const std::string& signature, Walk& walk);
  static void mergeXMLWork(Node a, Node b, bool children, bool attributes, Budget& steps);
};

}  // namespace mods

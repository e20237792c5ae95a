#pragma once
// The table from a file id or extension to the text format that merges and
// appends it. The formats are not built yet: the table is empty, and the
// merge and append step hands texts back unchanged.
#include <memory>

namespace mods {

class ParseRules {
 public:
  // A new table of the default rules.
  static std::shared_ptr<ParseRules> getDefault();
};

}  // namespace mods

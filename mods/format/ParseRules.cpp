#include "mods/format/ParseRules.h"

namespace mods {

std::shared_ptr<ParseRules> ParseRules::getDefault() { return std::make_shared<ParseRules>(); }

}  // namespace mods

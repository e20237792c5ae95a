/*
 * Holds a named, ordered list of option rows that can be extended and shortened.
 */
#include "game/screens/OptionCategory.h"

#include <algorithm>

namespace game {

void OptionCategory::construct(std::string name, std::vector<rt::Ref<Option>> options) {
  _name = std::move(name);
  _options = std::move(options);
}

// Appends at the end, so the order of the calls is the order of the rows; adding a row twice lists
// it twice.
void OptionCategory::addOption(rt::Ref<Option> option) { _options.push_back(std::move(option)); }

void OptionCategory::removeOption(const rt::Ref<Option>& option) {
  auto at = std::find(_options.begin(), _options.end(), option);
  // Erasing at end() would be undefined behaviour, so a failed search must stop here. The rows
  // after the erased one move up by one index.
  if (at != _options.end()) _options.erase(at);
}

GX_DEFINE_CLASS(OptionCategory, "game.screens.OptionCategory") {
  c.field("_options", &OptionCategory::_options)
      .field("_name", &OptionCategory::_name)
      .method("getName", &OptionCategory::getName)
      .method("getOptions", &OptionCategory::getOptions)
      .method("addOption", &OptionCategory::addOption)
      .method("removeOption", &OptionCategory::removeOption)
      .constructor<std::string, std::vector<rt::Ref<Option>>>(
          {rt::Value(std::string("New Category")), rt::Value()});
}

}  // namespace game

#pragma once
// One category of the options screen: its name and its rows, in order.
#include <string>
#include <vector>

#include "game/screens/Option.h"

namespace game {

class OptionCategory : public rt::Object {
  GX_CLASS(OptionCategory, rt::Object)
 public:
  void construct(std::string name = "New Category", std::vector<rt::Ref<Option>> options = {});

  const std::string& getName() const { return _name; }
  // The rows themselves, not a copy.
  std::vector<rt::Ref<Option>>& getOptions() { return _options; }
  void addOption(rt::Ref<Option> option);
  // Its first occurrence; a row that is not there is ignored.
  void removeOption(const rt::Ref<Option>& option);

 private:
  std::vector<rt::Ref<Option>> _options;
  std::string _name = "New Category";
};

}  // namespace game

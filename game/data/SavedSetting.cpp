#include "game/data/SavedSetting.h"

#include "engine/core/GxG.h"
#include "engine/util/GxSave.h"

namespace game {

rt::Value savedSetting(std::string_view key) {
  const rt::Ref<gx::GxSave>& save = gx::GxG::save;
  return save && save->data ? save->data->get(key) : rt::Value();
}

}  // namespace game

/*
 * Every read and write finds the bound slot's data again through boundData, so a change of slot
 * takes effect at the next call and no pointer to old data is kept.
 */
#include "game/data/SavedSetting.h"

#include "engine/core/GxG.h"
#include "engine/util/GxSave.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

rt::Record* boundData() {
  const rt::Ref<gx::GxSave>& save = gx::GxG::save;
  return save ? save->data.get() : nullptr;
}

}  // namespace

rt::Value savedSetting(std::string_view key) {
  rt::Record* data = boundData();
  return data ? data->get(key) : rt::Value();
}

bool savedFlag(std::string_view key) { return rt::fromValue<bool>(savedSetting(key)); }

bool settingMissing(std::string_view key) { return savedSetting(key).isNull(); }

double savedNumber(std::string_view key) {
  const rt::Value v = savedSetting(key);
  // The kind is tested first, so a text such as "5" is not converted.
  return v.isNumber() ? v.asNumber() : 0;
}

void writeSetting(std::string_view key, rt::Value value) {
  if (rt::Record* data = boundData()) data->set(key, std::move(value));
}

}  // namespace game

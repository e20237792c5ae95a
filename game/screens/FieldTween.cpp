/*
 * Wraps a single field and its end value in the records the tween engine takes, looks the ease up
 * by name and starts the tween.
 */
#include "game/screens/FieldTween.h"

#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "runtime/Record.h"

namespace game {

rt::Ref<gx::VarTween> tweenField(const rt::Value& target, const char* field, double to, double seconds,
                                 const char* ease, rt::Ref<rt::Function> onComplete) {
  rt::Ref<rt::Record> values = rt::newRecord();
  values->set(field, rt::Value(to));
  rt::Ref<rt::Record> options = rt::newRecord();
  options->set("ease", rt::Value(gx::GxEase::byName(ease)));
  // Without a callback the key is left out altogether, not set to null.
  if (onComplete) options->set("onComplete", rt::Value(std::move(onComplete)));
  return gx::GxTween::tween(target, rt::Value(values), seconds, options);
}

}  // namespace game

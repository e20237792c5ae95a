// The tween functions of the modchart API: one engine tween each, with the
// ease of its row and a completion that calls the script back by name.
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/render/GxCamera.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/modchart/HostCatalogue.h"
#include "game/modchart/ModchartState.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace game::modchart {

namespace {

rt::Value tweenTarget(ModchartState& host, TweenTarget target, const std::string& id) {
  switch (target) {
    case TweenTarget::Camera: return rt::Value(gx::GxG::camera);
    case TweenTarget::Hud: return PlayState::instance ? rt::Value(PlayState::instance->stage().camHUD()) : rt::Value();
    case TweenTarget::Actor: return actor(host, id);
  }
  return {};
}

// The completion: the script function named callback with one text, but
// only while the script that started the tween is the one running.
rt::Ref<rt::Function> completion(ModchartState& host, const rt::Value& callback, std::string argument) {
  const std::string name = callback.isString() ? callback.asString() : std::string();
  if (name.empty()) return rt::fn([](rt::Args) -> rt::Value { return {}; });
  rt::Ref<ModchartState> self(&host);
  rt::Ref<platform::LuaState> started = ModchartState::lua;
  return rt::fn([self, started, name, argument](rt::Args) -> rt::Value {
    if (!started || ModchartState::lua.get() != started.get()) return {};
    self->callLua(name, rt::newArray({rt::Value(argument)}));
    return {};
  });
}

}  // namespace

void startTween(ModchartState& host, TweenTarget target, const std::string& id,
                std::vector<std::pair<const char*, double>> values, double seconds, const rt::Value& callback,
                const char* ease) {
  const rt::Value object = tweenTarget(host, target, id);
  if (!object.isObject()) throw rt::Error("there is nothing named " + id + " to tween");
  // A tween the engine would refuse later, in the game loop and outside the
  // script, is refused here as the script's own error.
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw rt::Error("a tween's duration must be a finite number of seconds, 0 or more (got " +
                    rt::numberToString(seconds) + ")");
  rt::Ref<rt::Record> to = rt::newRecord();
  for (const auto& [name, value] : values) {
    // Refused here, so a bad property starts no tween at all.
    const rt::Value now = rt::getProperty(object, name);
    if (!now.isNumber() || !std::isfinite(now.asNumber()))
      throw rt::Error(std::string("the tween target has no numeric property ") + name);
    if (!std::isfinite(value))
      throw rt::Error(std::string("a tween's target value of ") + name + " must be a finite number");
    to->set(name, rt::Value::rawFloat(value));
  }
  rt::Ref<rt::Record> options = rt::newRecord();
  options->set("ease", rt::Value(gx::GxEase::byName(ease)));
  options->set("onComplete", rt::Value(completion(host, callback, target == TweenTarget::Actor ? id : "camera")));
  gx::GxTween::tween(object, rt::Value(to), seconds, options);
}

}  // namespace game::modchart

#pragma once
// The options screens' tweens: one numeric field of an object to a value,
// with an ease named as `GxEase` names it and, when given, a completion.
#include "engine/tweens/VarTween.h"
#include "runtime/Function.h"

namespace game {

rt::Ref<gx::VarTween> tweenField(const rt::Value& target, const char* field, double to, double seconds,
                                 const char* ease, rt::Ref<rt::Function> onComplete = nullptr);

}  // namespace game

#pragma once
// The modchart API as one table: each row names a Lua global, the kinds of
// its parameters and the host function. Registration and argument
// conversion both read the table.
//
// Kinds, one letter per parameter: N number, W whole number (truncated
// toward zero by the runtime's field rule: NaN, infinities and overflow
// give -2147483648), B boolean (a Lua boolean, or a number whose truncated
// value is not 0), T text (a number as its text form; missing is null).
// A missing argument reads as 0, false or null text.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lua/LuaState.h"
#include "runtime/Value.h"

namespace game {

class ModchartState;

class HostArgs {
 public:
  static constexpr size_t MAX = 5;
  HostArgs(const char* kinds, rt::Args raw);
  double num(size_t i) const { return v_[i].asNumber(); }
  int32_t whole(size_t i) const { return v_[i].asInt(); }
  bool flag(size_t i) const { return v_[i].asBool(); }
  const std::string& text(size_t i) const { return v_[i].asString(); }
  bool hasText(size_t i) const { return v_[i].isString(); }
  const rt::Value& operator[](size_t i) const { return v_[i]; }

 private:
  rt::Value v_[MAX];
};

using HostFunction = rt::Value (*)(ModchartState& host, const HostArgs& args);

struct HostRow {
  const char* name;
  const char* kinds;
  HostFunction function;
};

// The 104 rows in registration order ("setRenderedNoteScale" twice; the
// later one stays).
const std::vector<HostRow>& hostCatalogue();

// Registers every row as a Lua global bound to host (inside a protected entry).
void registerHostFunctions(platform::LuaState& state, ModchartState& host);

// The rows' shared pieces (ModchartActors.cpp, ModchartTweens.cpp).
namespace modchart {

// The actor named id; raises when the name finds nothing.
rt::Value actor(ModchartState& host, const std::string& id);
// Reads or writes one property of an actor by name (setters run); raises
// when the actor lacks it.
rt::Value actorProperty(ModchartState& host, const std::string& id, const char* property);
void setActorProperty(ModchartState& host, const std::string& id, const char* property, const rt::Value& value);
void setActorPoint(ModchartState& host, const std::string& id, const char* point, const char* axis, double value);
void scaleActor(ModchartState& host, const std::string& id, double scaleX, double scaleY, bool both);
void playActorAnimation(ModchartState& host, const std::string& id, const std::string& anim, bool force, bool reverse);

// Tweens: target "camera", "hud" or an actor id.
enum class TweenTarget { Camera, Hud, Actor };
void startTween(ModchartState& host, TweenTarget target, const std::string& id,
                std::vector<std::pair<const char*, double>> values, double seconds, const rt::Value& callback,
                const char* ease);

}  // namespace modchart

}  // namespace game

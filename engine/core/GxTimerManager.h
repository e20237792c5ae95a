#pragma once
// Advances its registered timers once per update step, then calls the
// completion functions of the timers that completed a loop, in list order.
// The global manager is the first plugin; it forgets every timer at a state
// switch (preStateSwitch). Invisible: it draws nothing.
#include <optional>
#include <vector>

#include "engine/core/GxBasic.h"
#include "engine/core/GxTimer.h"

namespace gx {

class GxTimerManager : public GxBasic {
  GX_CLASS(GxTimerManager, GxBasic)
 public:

  // Registered timers in update order; absent after destroy.
  std::optional<std::vector<rt::Ref<GxTimer>>> _timers;

  void construct();

  // Only the timer itself calls these.
  void add(rt::Ref<GxTimer> timer);
  // Takes the timer out; the last timer moves into its place.
  void remove(const rt::Ref<GxTimer>& timer);

  void update(double elapsed) override;
  // Runs every counted, active timer to its end at once. A timer gets at
  // most its loops left + 1 passes, so a completion function that restarts
  // or pauses a timer cannot keep this from returning.
  void completeAll();
  // Lets go of every timer. The timers are not told, but they may join
  // again: a dropped timer that is started again registers anew.
  void clear();
  // function(timer) for every registered timer; an absent function raises
  // "Null Function Pointer" when there is a timer.
  void forEach(const rt::Ref<rt::Function>& function);
  void destroy() override;
};

}  // namespace gx

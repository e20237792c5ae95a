#pragma once
// A state with an entry transition, started when it is created, and an exit
// transition that must run to its end before a switch away from it may be
// recorded. The first switch request is refused and starts the exit; when
// the exit has finished, the exit repeats the request itself (and later
// requests are refused until then, so the first target wins).
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/core/GxState.h"

namespace gx {

class GxTransitionableState : public GxState {
  GX_CLASS(GxTransitionableState, GxState)
 public:

  // Settings of every state constructed without its own; shared, so a change
  // to a default reaches every state built from it.
  static rt::Ref<TransitionData> defaultTransIn;
  static rt::Ref<TransitionData> defaultTransOut;
  static bool skipNextTransIn;   // one-shot: the next entry is skipped
  static bool skipNextTransOut;  // one-shot: the next exit counts as finished at once
  static void resetStatics();

  rt::Ref<TransitionData> transIn;   // shared, never destroyed here
  rt::Ref<TransitionData> transOut;  // shared
  bool transOutFinished = false;
  bool _exiting = false;  // the exit has started; never cleared
  rt::Ref<rt::Function> _onExit;

  // Null settings take the defaults as they are now.
  void construct(rt::Ref<TransitionData> transIn = nullptr, rt::Ref<TransitionData> transOut = nullptr);

  bool get_hasTransIn() const;
  bool get_hasTransOut() const;

  void create() override;
  bool switchTo(rt::Ref<GxState> nextState) override;
  // Also destroys a transition still waiting to open; the settings are
  // shared and stay.
  void destroy() override;

  void transitionIn();
  void transitionOut(rt::Ref<rt::Function> onExit);
  void transitionToState(rt::Ref<GxState> nextState);
  // A transition for the settings' type, or null (no effect of that type).
  rt::Ref<Transition> createTransition(const rt::Ref<TransitionData>& data);
  void finishTransIn();
  void finishTransOut();
};

}  // namespace gx

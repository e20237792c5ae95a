/*
 * Plays a transition when the state is created and holds back a switch away until the exit
 * transition has ended. On entry, create calls transitionIn, which opens a Transition sub-state
 * whose finish callback closes it. On exit, switchTo starts transitionToState, and finishTransOut
 * later sets transOutFinished and calls _onExit, which asks GxG for the same switch again. The
 * flags _exiting and transOutFinished tell the first request from the repeated one.
 */
#include "engine/addons/transition/GxTransitionableState.h"

#include "engine/addons/transition/TransitionPhase.h"
#include "engine/core/GxG.h"

namespace gx {

rt::Ref<TransitionData> GxTransitionableState::defaultTransIn;
rt::Ref<TransitionData> GxTransitionableState::defaultTransOut;
bool GxTransitionableState::skipNextTransIn = false;
bool GxTransitionableState::skipNextTransOut = false;

// Clears the defaults and unused skips. States already constructed keep their own references to
// the old settings.
void GxTransitionableState::resetStatics() {
  defaultTransIn = nullptr;
  defaultTransOut = nullptr;
  skipNextTransIn = false;
  skipNextTransOut = false;
}

namespace {

// Anything but "none" counts as on, even a type without an effect: "wipe" gives true here but null
// from createTransition, so callers must handle both answers.
bool isOn(const rt::Ref<TransitionData>& data) { return data && data->type != "none"; }

}  // namespace

void GxTransitionableState::construct(rt::Ref<TransitionData> in, rt::Ref<TransitionData> out) {
  transOutFinished = false;
  _exiting = false;
  // The default is picked here once; assigning another object to defaultTransIn later does not
  // change this state.
  transIn = in ? std::move(in) : defaultTransIn;
  transOut = out ? std::move(out) : defaultTransOut;
  GxState::construct();
}

bool GxTransitionableState::get_hasTransIn() const { return isOn(transIn); }

bool GxTransitionableState::get_hasTransOut() const { return isOn(transOut); }

// A subclass that overrides create must call this version, or its entry transition does not start.
void GxTransitionableState::create() {
  GxState::create();
  transitionIn();
}

rt::Ref<Transition> GxTransitionableState::createTransition(const rt::Ref<TransitionData>& data) {
  // Only types with an effect make a transition: a sub-state is never opened
  // without one.
  if (data && (data->type == "fade" || data->type == "tiles")) return rt::New<Transition>(data);
  return nullptr;
}

void GxTransitionableState::transitionIn() {
  if (!get_hasTransIn()) return;
  // The skip is used up only by a state that has an entry transition; one without returns above
  // and leaves the flag for a later state.
  if (skipNextTransIn) {
    skipNextTransIn = false;
    finishTransIn();
    return;
  }
  rt::Ref<Transition> trans = createTransition(transIn);
  if (!trans) {
    finishTransIn();
    return;
  }
  // COVERED is shown first so that the new state stays hidden until the reveal begins. The
  // callback is set before start so that the end cannot be missed.
  trans->setStatus(TransitionPhase::COVERED);
  openSubState(trans);
  trans->set_finishCallback(rt::bind(this, &GxTransitionableState::finishTransIn));
  trans->start(TransitionPhase::REVEAL);
}

void GxTransitionableState::finishTransIn() { closeSubState(); }

// Returns true to allow the switch. If the exit ends inside transitionToState, by a skip or a type
// without an effect, the first call already returns true.
bool GxTransitionableState::switchTo(rt::Ref<GxState> nextState) {
  if (!get_hasTransOut()) return true;
  if (!_exiting) transitionToState(nextState);
  return transOutFinished;
}

void GxTransitionableState::transitionToState(rt::Ref<GxState> nextState) {
  // Must be set before transitionOut, which can finish at once and re-enter switchTo through the
  // callback. With the flag still false, that call would begin another exit and recurse.
  _exiting = true;
  // The closure holds a reference to the target state for as long as _onExit is kept.
  transitionOut(rt::fn([nextState](rt::Args) {
    GxG::switchState(nextState);
    return rt::Value();
  }));
  if (skipNextTransOut) {
    skipNextTransOut = false;
    finishTransOut();
  }
}

// Can also be called directly, without a switch: _exiting then stays false and finishTransOut
// closes the sub-state. A null onExit is accepted.
void GxTransitionableState::transitionOut(rt::Ref<rt::Function> onExit) {
  _onExit = std::move(onExit);
  if (!get_hasTransOut()) {
    if (_onExit) rt::call(rt::Value(_onExit), rt::Args());
    return;
  }
  rt::Ref<Transition> trans = createTransition(transOut);
  if (!trans) {
    // No effect for this type: the exit is over at once, so the repeated
    // request that onExit makes is accepted.
    finishTransOut();
    return;
  }
  trans->setStatus(TransitionPhase::CLEAR);
  openSubState(trans);
  trans->set_finishCallback(rt::bind(this, &GxTransitionableState::finishTransOut));
  trans->start(TransitionPhase::COVER);
}

void GxTransitionableState::finishTransOut() {
  // Set before the callback runs, because the repeated request reads it in switchTo and would
  // otherwise be refused.
  transOutFinished = true;
  // During a switch the sub-state stays open, so the cover is not removed from the old state
  // before it is replaced.
  if (!_exiting) closeSubState();
  // The local reference keeps the function alive if the call leads to destroy, which clears
  // _onExit.
  if (rt::Ref<rt::Function> onExit = _onExit) rt::call(rt::Value(onExit), rt::Args());
}

void GxTransitionableState::destroy() {
  // A transition requested but not yet opened (an exit skipped at once, a
  // switch carried out before the state's next update) dies with the state
  // too; it holds this state through its finish callback.
  if (auto* pending = dynamic_cast<Transition*>(_requestedSubState.get())) {
    // Holds the transition while the request is cleared, since that field may have the last
    // reference. Its destroy then drops the finish callback bound to this state.
    rt::Ref<Transition> keep(pending);
    _requestedSubState = nullptr;
    keep->destroy();
  }
  GxState::destroy();
  transIn = nullptr;
  transOut = nullptr;
  _onExit = nullptr;
}

GX_DEFINE_CLASS(GxTransitionableState, "gx.addons.transition.GxTransitionableState") {
  using T = GxTransitionableState;
  // Null defaults reach construct as absent settings, so the shared defaults apply there too.
  rt::Value no;
  c.staticField("defaultTransIn", &T::defaultTransIn)
      .staticField("defaultTransOut", &T::defaultTransOut)
      .staticField("skipNextTransIn", &T::skipNextTransIn)
      .staticField("skipNextTransOut", &T::skipNextTransOut)
      .field("transIn", &T::transIn)
      .field("transOut", &T::transOut)
      .property("hasTransIn", &T::get_hasTransIn)
      .property("hasTransOut", &T::get_hasTransOut)
      .field("transOutFinished", &T::transOutFinished)
      .field("_exiting", &T::_exiting)
      .field("_onExit", &T::_onExit)
      .method("get_hasTransIn", &T::get_hasTransIn)
      .method("get_hasTransOut", &T::get_hasTransOut)
      .method("create", &T::create)
      .method("switchTo", &T::switchTo)
      .method("destroy", &T::destroy)
      .method("transitionIn", &T::transitionIn)
      .method("transitionOut", &T::transitionOut)
      .method("transitionToState", &T::transitionToState)
      .method("createTransition", &T::createTransition)
      .method("finishTransIn", &T::finishTransIn)
      .method("finishTransOut", &T::finishTransOut)
      .constructor<rt::Ref<TransitionData>, rt::Ref<TransitionData>>({no, no});
}

}  // namespace gx

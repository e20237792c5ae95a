/*
 * Runs a state together with the chain of sub-states hanging from it. openSubState and
 * closeSubState only leave a request; tryUpdate finds it after the state's own update and has
 * resetSubState make the exchange. Updating walks the chain in a loop, while drawing and
 * destroying go down it by recursion.
 */
#include "engine/core/GxState.h"

#include "engine/core/GxG.h"
#include "engine/core/GxSubState.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/render/CameraFrontEnd.h"

namespace gx {

void GxState::construct(int32_t maxSize) {
  _requestSubStateReset = false;
  persistentDraw = true;
  destroySubStates = true;
  persistentUpdate = false;
  GxGroup::construct(maxSize);
}

void GxState::create() {}

// A later request before the next update step replaces this one. The open sub-state, if there is
// one, is closed by the same reset.
void GxState::openSubState(rt::Ref<GxSubState> s) {
  _requestSubStateReset = true;
  _requestedSubState = std::move(s);
}

// Leaves _requestedSubState alone: with nothing requested the reset ends without a sub-state, but
// one requested earlier in the same step still opens.
void GxState::closeSubState() { _requestSubStateReset = true; }

bool GxState::switchTo(rt::Ref<GxState>) { return true; }

void GxState::onResize(int32_t, int32_t) {}

// Black until the cameras front end exists; the setter then stores nothing, yet still returns the
// colour.
GxColor GxState::get_bgColor() { return GxG::cameras ? GxG::cameras->get_bgColor() : GxColor(GxColor::BLACK); }

GxColor GxState::set_bgColor(GxColor color) {
  if (GxG::cameras) GxG::cameras->set_bgColor(color);
  return color;
}

void GxState::resetSubState() {
  if (rt::Ref<GxSubState> closing = subState) {
    // The callback and the signal run while the closing sub-state is still whole; destroying it
    // comes last, as that clears its callbacks.
    if (closing->closeCallback) rt::call(rt::Value(closing->closeCallback), rt::Args());
    if (rt::Ref<GxSignal1> s = _subStateClosed) s->dispatch1(rt::Value(closing));
    if (destroySubStates) closing->destroy();
  }
  subState = std::move(_requestedSubState);
  // Cleared so that a later plain close does not open the same sub-state again.
  _requestedSubState = nullptr;
  if (rt::Ref<GxSubState> opening = subState) {
    if (!persistentUpdate && GxG::inputs) GxG::inputs->onStateSwitch();
    // The parent link and subState are both in place before create(), so a close() called in there
    // already reaches this state.
    opening->_parentState = rt::Ref<GxState>(this);
    // create() runs on the first opening only; the callback and the signal below run on every one.
    if (!opening->_created) {
      opening->_created = true;
      opening->create();
    }
    if (opening->openCallback) rt::call(rt::Value(opening->openCallback), rt::Args());
    if (rt::Ref<GxSignal1> s = _subStateOpened) s->dispatch1(rt::Value(opening));
  }
}

void GxState::tryUpdate(double elapsed) {
  // Each state of the chain is held while it runs; a sub-state opened by a
  // reset on the way is updated in the same step.
  for (rt::Ref<GxState> s(this); s; s = rt::Ref<GxState>(s->subState)) {
    // With a sub-state open and persistentUpdate false, this state's members stand still and only
    // the reset check below runs for it.
    if (s->persistentUpdate || !s->subState) s->update(elapsed);
    if (s->_requestSubStateReset) {
      // Cleared before the reset, so a request made while the new sub-state opens is kept for the
      // next step.
      s->_requestSubStateReset = false;
      s->resetSubState();
    }
  }
}

// Made on first use. resetSubState reads the field itself, so a signal nobody asked for is never
// created.
rt::Ref<GxSignal1> GxState::get_subStateOpened() {
  if (!_subStateOpened) _subStateOpened = rt::New<GxSignal1>();
  return _subStateOpened;
}

rt::Ref<GxSignal1> GxState::get_subStateClosed() {
  if (!_subStateClosed) _subStateClosed = rt::New<GxSignal1>();
  return _subStateClosed;
}

// The sub-state is drawn after the members and so lies over them. persistentDraw matters only
// while one is open.
void GxState::draw() {
  if (persistentDraw || !subState) GxGroup::draw();
  if (rt::Ref<GxSubState> s = subState) s->draw();
}

// Destroys the open sub-state directly, whatever destroySubStates says: neither its closeCallback
// nor the closed signal runs.
void GxState::destroy() {
  if (_subStateOpened) _subStateOpened->destroy();
  if (_subStateClosed) _subStateClosed->destroy();
  _subStateOpened = nullptr;
  _subStateClosed = nullptr;
  if (rt::Ref<GxSubState> s = subState) {
    s->destroy();
    subState = nullptr;
  }
  GxGroup::destroy();
}

GX_DEFINE_CLASS(GxState, "gx.GxState") {
  c.field("persistentUpdate", &GxState::persistentUpdate)
      .field("persistentDraw", &GxState::persistentDraw)
      .field("destroySubStates", &GxState::destroySubStates)
      .property("bgColor", &GxState::get_bgColor, &GxState::set_bgColor)
      .field("subState", &GxState::subState)
      .field("_requestedSubState", &GxState::_requestedSubState)
      .field("_requestSubStateReset", &GxState::_requestSubStateReset)
      .property("subStateOpened", &GxState::get_subStateOpened)
      .property("subStateClosed", &GxState::get_subStateClosed)
      .field("_subStateOpened", &GxState::_subStateOpened)
      .field("_subStateClosed", &GxState::_subStateClosed)
      .method("create", &GxState::create)
      .method("openSubState", &GxState::openSubState)
      .method("closeSubState", &GxState::closeSubState)
      .method("switchTo", &GxState::switchTo)
      .method("onResize", &GxState::onResize)
      .method("get_bgColor", &GxState::get_bgColor)
      .method("set_bgColor", &GxState::set_bgColor)
      .method("resetSubState", &GxState::resetSubState)
      .method("tryUpdate", &GxState::tryUpdate)
      .method("onFocus", &GxState::onFocus)
      .method("onFocusLost", &GxState::onFocusLost)
      .method("get_subStateOpened", &GxState::get_subStateOpened)
      .method("get_subStateClosed", &GxState::get_subStateClosed)
      .method("draw", &GxState::draw)
      .method("destroy", &GxState::destroy)
      .constructor<int32_t>({0});
}

}  // namespace gx

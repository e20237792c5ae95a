/*
 * Advances registered timers in two passes: update moves the counters of the running ones, then
 * calls onLoopFinished on those whose loop count changed. completeAll repeats the same two timer
 * calls to finish counted timers at once. Both finish timers from a separate list of references,
 * since that can take a timer out of _timers. clear, hooked to preStateSwitch until destroy,
 * empties _timers.
 */
#include "engine/core/GxTimerManager.h"

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/util/GxArrayUtil.h"

namespace gx {

void GxTimerManager::construct() {
  GxBasic::construct();
  _timers.emplace();
  visible = false;
  if (GxG::signals) GxG::signals->preStateSwitch->add(rt::bind(this, &GxTimerManager::clear));
}

void GxTimerManager::add(rt::Ref<GxTimer> timer) {
  if (_timers && timer) _timers->push_back(std::move(timer));
}

void GxTimerManager::remove(const rt::Ref<GxTimer>& timer) {
  if (!_timers) return;
  auto it = std::find(_timers->begin(), _timers->end(), timer);
  if (it != _timers->end()) GxArrayUtil::swapAndPop(*_timers, int32_t(it - _timers->begin()));
}

void GxTimerManager::update(double elapsed) {
  // The first pass only counts: no completion function runs in it, so the
  // list cannot change under it. The list of looped timers is made only
  // when one completed a loop.
  std::vector<rt::Ref<GxTimer>> looped;
  for (size_t i = 0; _timers && i < _timers->size(); ++i) {
    GxTimer* t = (*_timers)[i].get();
    if (!t || !t->active || t->finished || t->time < 0) continue;
    const int32_t before = t->_loopsCounter;
    t->update(elapsed);
    // The reference keeps the timer alive through the second pass even if an earlier completion
    // function makes the manager drop it.
    if (t->_loopsCounter != before) looped.emplace_back(t);
  }
  for (size_t i = 0; i < looped.size(); ++i) looped[i]->onLoopFinished();
}

void GxTimerManager::completeAll() {
  if (!_timers) return;
  std::vector<rt::Ref<GxTimer>> collected;
  for (const auto& t : *_timers)
    if (t && t->loops > 0 && t->active) collected.push_back(t);
  for (const auto& t : collected) {
    // With loops 3 and one already done this allows 3 passes: two to finish and one spare. The sum
    // is done in 64 bits because loops at the int32 maximum plus 1 would overflow.
    const int64_t passes = std::max<int64_t>(1, int64_t(t->loops) - t->_loopsCounter + 1);
    for (int64_t p = 0; p < passes && !t->finished; ++p) {
      t->update(t->get_timeLeft());
      t->onLoopFinished();
    }
  }
}

void GxTimerManager::clear() {
  if (!_timers) return;
  while (!_timers->empty()) {
    // The timer is moved out and its slot popped before the reference is let go, so a release that
    // reaches back here finds the list consistent.
    rt::Ref<GxTimer> t = std::move(_timers->back());
    _timers->pop_back();
    if (t) t->_inManager = false;
  }
}

void GxTimerManager::forEach(const rt::Ref<rt::Function>& function) {
  const rt::Value f(function);
  for (size_t i = 0; _timers && i < _timers->size(); ++i) {
    rt::Ref<GxTimer> t = (*_timers)[i];
    rt::call(f, {rt::Value(t)});
  }
}

void GxTimerManager::destroy() {
  clear();
  _timers.reset();
  if (GxG::signals) GxG::signals->preStateSwitch->remove(rt::bind(this, &GxTimerManager::clear));
  GxBasic::destroy();
}

GX_DEFINE_CLASS(GxTimerManager, "gx.util.GxTimerManager") {
  c.field("_timers", &GxTimerManager::_timers)
      .method("add", &GxTimerManager::add)
      .method("remove", &GxTimerManager::remove)
      .method("update", &GxTimerManager::update)
      .method("completeAll", &GxTimerManager::completeAll)
      .method("clear", &GxTimerManager::clear)
      .method("forEach", &GxTimerManager::forEach)
      .method("destroy", &GxTimerManager::destroy);
}

}  // namespace gx

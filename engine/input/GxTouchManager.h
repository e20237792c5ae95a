#pragma once
// The touch manager (GxG.touches): one GxTouch per finger that is down or
// was lifted in the last steps, in `list` in order of appearance and by id
// in the cache; retired touches wait in a stack for reuse.
//
// Invariant: a touch is in the cache under its id exactly while it is in
// `list`; a touch is in `list` or in the stack, never both.
//
// The three stage listeners do not hold the manager and stay on the stage
// for its life (the destructor takes them off). After destroy the lists are
// empty, queries answer none or an empty array, and touch events change
// nothing.
#include <utility>
#include <vector>

#include "engine/core/IGxInputManager.h"
#include "engine/input/GxTouch.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"
#include "runtime/Record.h"

namespace gx {

class GxTouchManager : public rt::Object, public IGxInputManager {
  GX_CLASS(GxTouchManager, rt::Object)
 public:
  // The platform's limit of touch points, read at construction; nothing
  // else reads it.
  static int32_t maxTouchPoints;

  std::vector<rt::Ref<GxTouch>> list;

  void construct();
  ~GxTouchManager() override;

  rt::Ref<GxTouch> getByID(int32_t touchPointID) const;
  rt::Ref<GxTouch> getFirst() const;
  // The touches of `list` in that state, in `list` order, in touchArray
  // (emptied first) or in a new array.
  rt::Ref<rt::Array> justStarted(rt::Ref<rt::Array> touchArray = nullptr) const;
  rt::Ref<rt::Array> justReleased(rt::Ref<rt::Array> touchArray = nullptr) const;

  // Every active touch retired at once: no just-released state, no swipe.
  void reset() override;
  void update() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  void destroy() override;

  void handleTouchBegin(const rt::Ref<platform::TouchEvent>& event);
  void handleTouchEnd(const rt::Ref<platform::TouchEvent>& event);
  void handleTouchMove(const rt::Ref<platform::TouchEvent>& event);

  rt::Ref<GxTouch> add(const rt::Ref<GxTouch>& touch);
  // A retired touch taken again (the last one retired first), or a new one.
  rt::Ref<GxTouch> recycle(int32_t x, int32_t y, int32_t pointID);

 private:
  using CacheEntry = std::pair<int32_t, rt::Ref<GxTouch>>;
  GxTouch* cached(int32_t id) const;
  void uncache(int32_t id);
  rt::Ref<rt::Array> collect(rt::Ref<rt::Array> touchArray, int32_t state) const;
  template <class F>
  void eachListener(F f);

  std::vector<rt::Ref<GxTouch>> _inactiveTouches;  // a stack
  // The active touches by id. A handful of fingers: a flat map, so steady
  // touching allocates nothing here.
  std::vector<CacheEntry> _touchesCache;
  rt::Ref<platform::Stage> _stage;
  bool _destroyed = false;
};

}  // namespace gx

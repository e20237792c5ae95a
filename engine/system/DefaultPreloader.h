#pragma once
// The display-kit side of a loading screen: turns the platform's events
// ("addedToStage", "progress", "complete") into onInit, onUpdate and
// onLoaded, and answers onLoaded with "unload" on itself, which tells the
// platform's preloader host that the screen is done.
#include "platform/display/DisplayObjectContainer.h"

namespace gx {

class DefaultPreloader : public platform::Sprite {
  GX_CLASS(DefaultPreloader, platform::Sprite)
 public:
  void construct();

  virtual void onInit() {}
  // Sends "unload" (not bubbling, not cancelable) on itself.
  virtual void onLoaded();
  virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
    (void)bytesLoaded;
    (void)bytesTotal;
  }

  void onAddedToStage(const rt::Value& event);
  void onProgress(const rt::Value& event);
  // Prevents the host's own "unload", stops listening for loading events,
  // then onLoaded.
  void onComplete(const rt::Value& event);

 protected:
  // The object's bindings of its own handlers: not owning, so that a screen
  // holds no reference to itself; equal each time, so they remove cleanly.
  template <class T, class R, class... A>
  rt::Ref<rt::Function> own(R (T::*pm)(A...)) {
    return rt::bindWeak(static_cast<T*>(this), pm);
  }
};

}  // namespace gx

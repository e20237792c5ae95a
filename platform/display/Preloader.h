#pragma once
// The platform's side of a loading screen. The host puts the screen on the
// root container and tells it how loading goes: "progress" events while the
// program's libraries load, then one cancelable "complete". A screen that
// prevents the default of "complete" leaves the host waiting for its own
// "unload"; otherwise the host sends "unload" itself. On "unload" the host
// stops listening, takes the screen off the root container and forgets it.
// Once the screen is gone and loading has finished, in either order, the host
// calls its completion function, once.
#include "platform/display/DisplayObject.h"

namespace platform {

class Preloader : public rt::Object {
  GX_CLASS(Preloader, rt::Object)
 public:
  ~Preloader() override;
  void construct(const rt::Ref<rt::Function>& onComplete = nullptr);

  // Adds the screen to Lib.current (which must exist) and listens for its
  // "unload". A null screen leaves nothing to wait for.
  void create(const rt::Ref<DisplayObject>& screen);
  // Loading has moved on: the root's loading counts, and a "progress" event
  // on the screen while there is one.
  void update(double bytesLoaded, double bytesTotal);
  // Loading has finished (a second call does nothing).
  void loaded();

  bool get_loaded() const { return loaded_; }
  // The completion function has been called.
  bool get_complete() const { return reported_; }
  const rt::Ref<DisplayObject>& get_screen() const { return screen_; }

 private:
  void onUnload(const rt::Value& event);
  void reportIfDone();

  rt::Ref<rt::Function> onComplete_;
  // Does not own the host: a screen left on the stage keeps no host alive,
  // and a host that goes first takes its listener off the screen.
  rt::Ref<rt::Function> unloadListener_;
  rt::Ref<DisplayObject> screen_;
  bool created_ = false;
  bool loaded_ = false;
  bool reported_ = false;
};

}  // namespace platform

/*
 * Steers a loading screen from being shown to being taken down, then calls the completion
 * function. Three flags and the held screen are the whole state: create and loaded set their
 * flags, onUnload lets the screen go, and each of these paths ends in reportIfDone, which decides
 * whether everything has happened.
 */
#include "platform/display/Preloader.h"

#include "platform/display/Lib.h"
#include "platform/display/ProgressEvent.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

namespace platform {

void Preloader::construct(const rt::Ref<rt::Function>& onComplete) {
  onComplete_ = onComplete;
  unloadListener_ = rt::bindWeak(this, &Preloader::onUnload);
}

Preloader::~Preloader() {
  if (screen_ && unloadListener_) screen_->removeEventListener(Event::UNLOAD, unloadListener_);
}

void Preloader::create(const rt::Ref<DisplayObject>& screen) {
  if (created_) return;
  // Set before the null check, because reportIfDone refuses to report until create has run.
  created_ = true;
  if (!screen) return reportIfDone();
  const rt::Ref<Sprite>& root = Lib::get_current();
  if (!root) throw rt::KitError("The preloader needs the root container: start the stage first");
  screen_ = screen;
  screen_->addEventListener(Event::UNLOAD, unloadListener_);
  root->addChild(screen_);
}

void Preloader::update(double bytesLoaded, double bytesTotal) {
  if (const rt::Ref<LoaderInfo>& info = Lib::get_loaderInfo()) {
    info->bytesLoaded = rt::toInt32(bytesLoaded);
    info->bytesTotal = rt::toInt32(bytesTotal);
  }
  // The local reference keeps the screen alive if a listener unloads it during the dispatch.
  rt::Ref<DisplayObject> screen = screen_;
  if (screen)
    screen->dispatchEvent(rt::New<ProgressEvent>(ProgressEvent::PROGRESS, false, false, bytesLoaded, bytesTotal));
}

void Preloader::loaded() {
  if (loaded_) return;
  loaded_ = true;
  rt::Ref<DisplayObject> screen = screen_;
  if (!screen) return reportIfDone();
  bool go = screen->dispatchEvent(rt::New<Event>(Event::COMPLETE, false, true));
  // Not prevented: the screen does not say when it is done, so it is done now.
  if (go && screen_ == screen) screen->dispatchEvent(rt::New<Event>(Event::UNLOAD));
}

void Preloader::onUnload(const rt::Value&) {
  // Emptied first, so a nested "unload" returns early and reportIfDone sees no screen.
  rt::Ref<DisplayObject> screen = std::move(screen_);
  if (!screen) return;
  screen->removeEventListener(Event::UNLOAD, unloadListener_);
  if (DisplayObjectContainer* parent = screen->get_parent()) parent->removeChild(screen);
  reportIfDone();
}

void Preloader::reportIfDone() {
  if (reported_ || !loaded_ || screen_ || !created_) return;
  // Set before the call, so the function cannot be called twice even if it re-enters the host.
  reported_ = true;
  if (onComplete_) rt::call(onComplete_, {});
}

GX_DEFINE_CLASS(Preloader, "stagekit.display.Preloader") {
  c.property("complete", &Preloader::get_complete)
      .method("create", &Preloader::create)
      .method("update", &Preloader::update)
      .method("loaded", &Preloader::loaded)
      .constructor<rt::Ref<rt::Function>>({rt::Value()});
}

}  // namespace platform

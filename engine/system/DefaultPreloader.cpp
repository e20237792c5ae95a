/*
 * Turns platform events into the steps of a loading screen. Arrival on the stage runs the set-up
 * and a first progress report, and only then are the progress and completion listeners added.
 * Completion takes those two off again before it announces the end.
 */
#include "engine/system/DefaultPreloader.h"

#include "platform/display/LoaderInfo.h"
#include "platform/display/ProgressEvent.h"
#include "runtime/Numbers.h"

namespace gx {

using platform::Event;
using platform::ProgressEvent;

void DefaultPreloader::construct() {
  platform::Sprite::construct();
  addEventListener(Event::ADDED_TO_STAGE, own(&DefaultPreloader::onAddedToStage));
}

void DefaultPreloader::onLoaded() { dispatchEvent(rt::New<Event>(Event::UNLOAD, false, false)); }

void DefaultPreloader::onAddedToStage(const rt::Value&) {
  // Taken off first, so that adding the screen to a stage again does not repeat the set-up.
  removeEventListener(Event::ADDED_TO_STAGE, own(&DefaultPreloader::onAddedToStage));
  onInit();
  rt::Ref<platform::LoaderInfo> info = get_loaderInfo();
  // Without loader info the first report is 0 of 0 bytes, so an override that divides by the total
  // must allow for zero.
  onUpdate(info ? info->bytesLoaded : 0, info ? info->bytesTotal : 0);
  addEventListener(ProgressEvent::PROGRESS, own(&DefaultPreloader::onProgress));
  addEventListener(Event::COMPLETE, own(&DefaultPreloader::onComplete));
}

void DefaultPreloader::onProgress(const rt::Value& event) {
  auto* e = event.as<ProgressEvent>();
  if (!e) return;
  onUpdate(rt::toInt32(e->bytesLoaded), rt::toInt32(e->bytesTotal));
}

void DefaultPreloader::onComplete(const rt::Value& event) {
  // Cancelling leaves the moment of "unload" to onLoaded, which a subclass can override to delay
  // it, as GxBasePreloader does.
  if (auto* e = event.as<Event>()) e->preventDefault();
  removeEventListener(ProgressEvent::PROGRESS, own(&DefaultPreloader::onProgress));
  removeEventListener(Event::COMPLETE, own(&DefaultPreloader::onComplete));
  onLoaded();
}

GX_DEFINE_CLASS(DefaultPreloader, "gx.system.DefaultPreloader") {
  c.method("onInit", &DefaultPreloader::onInit)
      .method("onLoaded", &DefaultPreloader::onLoaded)
      .method("onUpdate", &DefaultPreloader::onUpdate)
      .method("onAddedToStage", &DefaultPreloader::onAddedToStage)
      .method("onProgress", &DefaultPreloader::onProgress)
      .method("onComplete", &DefaultPreloader::onComplete)
      .constructor<>();
}

}  // namespace gx

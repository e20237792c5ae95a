/*
 * Holds the one running application with its stage, root sprite and loader info in statics, and
 * connects them. start() replaces whatever ran before, and reset() lets it go. The controller list
 * belongs to GameInput and outlives both; start() only installs the per-frame poll that feeds it.
 */
#include "platform/display/Lib.h"

#include "platform/display/GameInput.h"

#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace platform {

rt::Ref<Stage> Lib::start(const rt::Ref<Application>& application) {
  // Checked before reset(), so a refused call leaves the running application in place.
  if (!application || !application->get_window()) throw rt::Error("Lib.start needs an application with a window");
  reset();
  application_ = application;
  stage_ = rt::New<Stage>(application);
  // Passes a plain pointer; stage_ holds the reference that keeps the stage alive.
  application->setClient(stage_.get());
  loaderInfo_ = rt::New<LoaderInfo>();
  current_ = rt::New<Sprite>();
  stage_->addChild(current_);
  // The application's controllers reach the kit's list once per frame,
  // after the window's events and before the frame event.
  if (auto* source = dynamic_cast<ControllerSource*>(&application->backend()))
    application->setFramePoll("controllers", [source, events = std::vector<ControllerEvent>()]() mutable {
      // The vector lives in the closure and clear() keeps its capacity, so later frames can reuse
      // the memory.
      events.clear();
      source->pollControllers(events);
      if (const auto& controllers = GameInput::kit())
        for (const auto& e : events) controllers->onControllerEvent(e);
    });
  return stage_;
}

void Lib::reset() {
  // Runs first, so "deviceRemoved" listeners still find the stage and application in place.
  if (const auto& controllers = GameInput::kit()) controllers->removeAll();
  current_ = nullptr;
  stage_ = nullptr;
  loaderInfo_ = nullptr;
  application_ = nullptr;
}

int32_t Lib::getTimer() { return application_ ? application_->getTimer() : 0; }

// The second argument, the window name, is ignored. A null request does nothing.
void Lib::getURL(const rt::Ref<URLRequest>& request, const std::string&) {
  if (!request) return;
  if (!application_) {
    GX_TRACE("getURL: no application to open the address with");
    return;
  }
  application_->urlOpener().open(request->url);
}

// Without a started application, show() and hide() do nothing, and the request isn't remembered
// for a later start.
void Mouse::show() {
  if (auto& app = Lib::get_application()) app->backend().setCursorVisible(true);
}

void Mouse::hide() {
  if (auto& app = Lib::get_application()) app->backend().setCursorVisible(false);
}

GX_DEFINE_CLASS(URLRequest, "stagekit.net.URLRequest") {
  c.field("url", &URLRequest::url).constructor<std::string>();
}

// The "_blank" default only lets callers leave out the second argument.
GX_DEFINE_CLASS(Lib, "stagekit.Lib") {
  c.staticGetter("current", [] { return Lib::get_current(); })
      .staticGetter("application", [] { return Lib::get_application(); })
      .staticGetter("loaderInfo", [] { return Lib::get_loaderInfo(); })
      .staticMethod("getTimer", &Lib::getTimer)
      .staticMethod("getURL", &Lib::getURL, {rt::Value(), rt::Value("_blank")});
}

GX_DEFINE_CLASS(Mouse, "stagekit.ui.Mouse") {
  c.staticMethod("show", &Mouse::show).staticMethod("hide", &Mouse::hide);
}

}  // namespace platform

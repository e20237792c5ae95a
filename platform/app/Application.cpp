/*
 * Owns the backend, the clock and the window, and drives them frame by frame until something calls
 * quit. A frame takes the pending events, puts them on the loop's clock, hands them to the window
 * and client, then polls, draws, swaps and sleeps. Quitting is only a flag: runFrame tests it
 * between steps, and exec runs the exit listeners once a frame returns false. The backend and
 * clock have to be set by construct before anything else is called.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <cmath>

#include "platform/app/HeadlessBackend.h"
#include "platform/app/SdlBackend.h"
#include "runtime/Numbers.h"

namespace platform {

Application::~Application() {
  // The window holds a plain pointer to the backend and can outlive the application through
  // another reference. This body runs before the members are destroyed, so the backend still
  // exists here.
  if (window_) window_->detach();
}

void Application::construct() { construct(std::make_unique<SdlBackend>(), std::make_shared<SystemClock>()); }

void Application::construct(std::unique_ptr<Backend> backend, std::shared_ptr<Clock> clock) {
  backend_ = std::move(backend);
  // A null clock means the system clock, which is what createSdl passes by default.
  clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
  startMs_ = clock_->nowMs();
}

rt::Ref<Application> Application::createHeadless() {
  return rt::New<Application>(std::make_unique<HeadlessBackend>(), std::make_shared<ManualClock>());
}

rt::Ref<Application> Application::createSdl(std::shared_ptr<Clock> clock) {
  return rt::New<Application>(std::make_unique<SdlBackend>(), std::move(clock));
}

rt::Ref<Window> Application::createWindow(const WindowAttributes& attributes) {
  // The backend opens first, so a failure raises before window_ is replaced.
  backend_->openWindow(attributes);
  window_ = rt::New<Window>();
  window_->attach(backend_.get(), attributes);
  // Recorded now so that the first frame reports a resize only if the size has changed since.
  drawable_ = backend_->drawableSize();
  if (attributes.frameRate) set_frameRate(*attributes.frameRate);
  return window_;
}

HeadlessBackend* Application::headless() { return dynamic_cast<HeadlessBackend*>(backend_.get()); }
ManualClock* Application::manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }

double Application::set_frameRate(double rate) {
  if (rate > 0 && std::isfinite(rate)) frameRate_ = rate;
  // The caller gets its own value back even when it was ignored and frameRate_ kept the old one.
  return rate;
}

int32_t Application::getTimer() { return rt::toInt32(clock_->nowMs() - startMs_); }

std::string Application::getMeta(const std::string& key) const {
  auto it = meta_.find(key);
  return it == meta_.end() ? std::string() : it->second;
}

void Application::quit(int32_t exitCode) {
  // The first quit decides the exit code; later calls change nothing.
  if (quitting_) return;
  quitting_ = true;
  exitCode_ = exitCode;
}

void Application::dispatchEvent(const OsEvent& event) {
  if (window_ && (event.type == OsEvent::Type::FocusGained || event.type == OsEvent::Type::FocusLost))
    window_->notifyFocus(event.type == OsEvent::Type::FocusGained);
  if (client_) client_->onOsEvent(event);
}

void Application::checkSize() {
  Size now = backend_->drawableSize();
  if (now == drawable_) return;
  // Stored before the event goes out, so one change is reported once.
  drawable_ = now;
  OsEvent e;
  e.type = OsEvent::Type::Resized;
  e.width = now.width;
  e.height = now.height;
  dispatchEvent(e);
}

bool Application::runFrame() {
  if (quitting_) return false;
  double start = clock_->nowMs();
  events_.clear();
  backend_->pollEvents(events_);
  stampEvents();
  // Once a quit is seen, from the system or from a handler, the remaining events of the frame are
  // dropped.
  for (size_t i = 0; i < events_.size() && !quitting_; ++i) {
    if (events_[i].type == OsEvent::Type::Quit) {
      quit(0);
      break;
    }
    dispatchEvent(events_[i]);
  }
  if (!quitting_) checkSize();
  if (quitting_) return false;
  // The map is sorted, so polls run in the order of their names, not in the order they were set.
  for (auto& [name, poll] : framePolls_) poll();
  if (quitting_) return false;
  if (client_) client_->onEnterFrame();
  if (renderHook_) renderHook_();
  backend_->swap();
  urlOpener_.reap();
  // The simulated work is added before the pacer reads the clock, so it counts as time spent in
  // this frame.
  if (workMs_ > 0)
    if (ManualClock* m = manualClock()) m->advance(workMs_);
  // A quit during the frame event or the drawing still lets the frame swap, but skips the sleep.
  if (quitting_) return false;
  double wake = pacer_.next(start, clock_->nowMs(), frameRate_);
  // A negative wake time means there is nothing to wait for.
  if (wake >= 0) clock_->sleepUntil(wake);
  return true;
}

void Application::stampEvents() {
  if (events_.empty()) return;
  const double now = elapsedMs();
  const double osNow = backend_->backendClockMs();
  for (OsEvent& e : events_) {
    // An event that already carries a time keeps it.
    if (!std::isnan(e.timeMs)) continue;
    // The system's stamp, by its age: never later than the moment taken.
    const double age = osNow - e.osTimeMs;
    // With now at 1000 and the system clock at 5000, a stamp of 4988 is 12 ms old and gives 988,
    // while a stamp of 5003 is held at 1000. A NaN on either side gives now.
    e.timeMs = std::isnan(age) ? now : now - std::max(0.0, age);
  }
}

void Application::setFramePoll(const std::string& name, std::function<void()> poll) {
  if (poll) framePolls_[name] = std::move(poll);
  else framePolls_.erase(name);
}

void Application::runFrames(int32_t n, double workMs) {
  workMs_ = workMs;
  for (int32_t i = 0; i < n && runFrame(); ++i) {
  }
  // Cleared so that later frames run outside this call add no simulated work.
  workMs_ = 0;
}

int32_t Application::exec() {
  while (runFrame()) {
  }
  rt::Value code(exitCode_);
  // The size is read again each round, so a listener added by another listener still runs. The
  // copied reference keeps the function alive if the vector moves its contents.
  for (size_t i = 0; i < exitListeners_.size(); ++i) {
    rt::Ref<rt::Function> f = exitListeners_[i];
    f->call(rt::Args(&code, 1));
  }
  return exitCode_;
}

GX_DEFINE_CLASS(Application, "platkit.app.Application") {
  c.property("window", &Application::get_window)
      .property("frameRate", &Application::get_frameRate, &Application::set_frameRate)
      .method("exec", &Application::exec)
      .method("quit", &Application::quit, {rt::Value(0)})
      .method("getTimer", &Application::getTimer);
}

}  // namespace platform

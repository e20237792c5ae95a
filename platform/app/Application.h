#pragma once
// The application: one window, the frame loop and the exit event.
//
// A frame: every pending OS event goes to the frame client (the stage) in
// arrival order, a quit stops the frame; a changed drawable size follows as a
// resize; the client's frame event runs; the render hook draws and the buffers
// swap; then the loop sleeps to the next deadline (see FramePacer).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Clock.h"
#include "platform/app/FramePacer.h"
#include "platform/app/UrlOpener.h"
#include "platform/app/Window.h"
#include "runtime/ClassBuilder.h"

namespace platform {

class HeadlessBackend;

// What receives the loop's events: the display kit's stage.
class FrameClient {
 public:
  virtual ~FrameClient() = default;
  virtual void onOsEvent(const OsEvent& event) = 0;
  virtual void onEnterFrame() = 0;
};

class Application : public rt::Object {
  GX_CLASS(Application, rt::Object)
 public:
  ~Application() override;

  // The system window and clock.
  void construct();
  void construct(std::unique_ptr<Backend> backend, std::shared_ptr<Clock> clock);
  // No window, no GL, a manual clock.
  static rt::Ref<Application> createHeadless();
  // SDL; a manual clock makes render tests deterministic.
  static rt::Ref<Application> createSdl(std::shared_ptr<Clock> clock = nullptr);

  // Opens the window; SDL or GL failures raise rt::Error with the system's text.
  rt::Ref<Window> createWindow(const WindowAttributes& attributes);
  const rt::Ref<Window>& get_window() const { return window_; }

  // Runs frames until a quit, then the exit listeners; returns the exit code.
  int32_t exec();
  // One frame; false once the application is quitting.
  bool runFrame();
  // n frames; workMs is added to the clock inside each frame (a manual clock only).
  void runFrames(int32_t n, double workMs = 0);
  void quit(int32_t exitCode = 0);
  bool quitting() const { return quitting_; }

  // Called with the exit code, in the order added.
  void addExitListener(const rt::Ref<rt::Function>& listener) { exitListeners_.push_back(listener); }
  // The drawing of a frame, before the swap; empty until the renderer sets it.
  void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
  // Work of a platform service that must run on the main thread once per
  // frame, after the OS events and before the client's frame event (the audio
  // layer raises its sound events here). One poll per name: setting a name
  // again replaces it; an empty function removes it.
  void setFramePoll(const std::string& name, std::function<void()> poll);
  void setClient(FrameClient* client) { client_ = client; }
  void clearClient(FrameClient* client) {
    if (client_ == client) client_ = nullptr;
  }

  double get_frameRate() const { return frameRate_; }
  // Zero, negative or non-finite rates are ignored.
  double set_frameRate(double rate);

  // Milliseconds since the application started, as the kit's timer gives them.
  int32_t getTimer();
  // The same, unrounded: the time base of the OS events (OsEvent::timeMs).
  double elapsedMs() const { return clock_->nowMs() - startMs_; }

  void setMeta(const std::string& key, const std::string& value) { meta_[key] = value; }
  std::string getMeta(const std::string& key) const;

  Backend& backend() { return *backend_; }
  Clock& clock() { return *clock_; }
  const std::shared_ptr<Clock>& sharedClock() const { return clock_; }
  // Where elapsedMs() counts from, on the clock.
  double startMs() const { return startMs_; }
  UrlOpener& urlOpener() { return urlOpener_; }
  // Null unless the backend / clock is the headless one.
  HeadlessBackend* headless();
  ManualClock* manualClock();

 private:
  void dispatchEvent(const OsEvent& event);
  // Puts every taken event on the loop's clock (OsEvent::timeMs).
  void stampEvents();
  void checkSize();

  std::unique_ptr<Backend> backend_;
  std::shared_ptr<Clock> clock_;
  rt::Ref<Window> window_;
  FrameClient* client_ = nullptr;
  std::function<void()> renderHook_;
  std::map<std::string, std::function<void()>> framePolls_;
  std::vector<rt::Ref<rt::Function>> exitListeners_;
  std::vector<OsEvent> events_;
  std::map<std::string, std::string> meta_;
  FramePacer pacer_;
  UrlOpener urlOpener_;
  Size drawable_;
  double frameRate_ = 60;
  double startMs_ = 0;
  double workMs_ = 0;
  int32_t exitCode_ = 0;
  bool quitting_ = false;
};

}  // namespace platform

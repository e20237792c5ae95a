#pragma once
// The kit's entry points: the root container (stage child 0), the
// application, the millisecond timer and web addresses; and the system
// cursor's visibility.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Stage.h"

namespace platform {

class URLRequest : public rt::Object {
  GX_CLASS(URLRequest, rt::Object)
 public:
  std::string url;
  void construct(std::string url0 = "") { url = std::move(url0); }
};

class Lib : public rt::Object {
  GX_CLASS(Lib, rt::Object)
 public:
  // Builds the stage of the application's window (which must exist), makes it
  // the application's frame client and adds the root container.
  static rt::Ref<Stage> start(const rt::Ref<Application>& application);
  // Drops the stage, the root and the application (tests; the program's exit).
  static void reset();

  static const rt::Ref<Sprite>& get_current() { return current_; }
  static const rt::Ref<Application>& get_application() { return application_; }
  static const rt::Ref<Stage>& get_stage() { return stage_; }
  // The program's own loading counts (made by start).
  static const rt::Ref<LoaderInfo>& get_loaderInfo() { return loaderInfo_; }

  // Milliseconds since the application started (0 without one).
  static int32_t getTimer();
  // Opens an http:// or https:// address in the system's browser; anything
  // else writes a diagnostic and opens nothing. The target is not used.
  static void getURL(const rt::Ref<URLRequest>& request, const std::string& target = "_blank");

 private:
  inline static rt::Ref<Sprite> current_;
  inline static rt::Ref<Application> application_;
  inline static rt::Ref<Stage> stage_;
  inline static rt::Ref<LoaderInfo> loaderInfo_;
};

class Mouse : public rt::Object {
  GX_CLASS(Mouse, rt::Object)
 public:
  static void show();
  static void hide();
};

}  // namespace platform

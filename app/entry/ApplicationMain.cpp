#include "app/entry/ApplicationMain.h"

#include "app/entry/Main.h"
#include "app/entry/ManifestResources.h"
#include "app/entry/WindowRecords.h"
#include "engine/core/game/GxGame.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/system/GxPreloader.h"
#include "platform/assets/Assets.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Preloader.h"
#include "platform/display/Stage.h"
#include "platform/gpu/StageRenderer.h"
#include "platform/storage/ApplicationStorage.h"

namespace app {

const std::vector<std::pair<std::string, std::string>>& ApplicationMain::meta() {
  static const auto* entries = new std::vector<std::pair<std::string, std::string>>{
      {"build", "1475"},   {"company", "tolvadev"},
      {"file", "VSMarlo"}, {"name", "VSMarlo"},
      {"packageName", "com.tolvadev.tolvaengine"}, {"version", "0.2.7.1"},
  };
  return *entries;
}

namespace {

// Loads the catalogue's libraries, counting each on the loading screen. A
// library that does not load has given its message and is skipped: the game
// runs with what it has.
void loadCatalogue(platform::Preloader& preloader) {
  const auto& libraries = ManifestResources::preloadLibraries;
  const auto& names = ManifestResources::preloadLibraryNames;
  const double total = double(libraries.size() + names.size());
  double done = double(libraries.size());
  preloader.update(done, total);
  for (const std::string& name : names) {
    (void)platform::Assets::loadLibrary(name).get();
    preloader.update(++done, total);
  }
  platform::Assets::setPreloaded(true);
  preloader.loaded();
}

constexpr const char* kFullScreen = "fullScreen";

void dispatchStageEvent(platform::Stage& stage, const char* type, const ProgramHooks& hooks) {
  if (hooks.trace) hooks.trace(type);
  stage.dispatchEvent(rt::New<platform::Event>(type));
}

// The root sprite builds the game; then everything sized by the window
// takes its size, and a full-screen window says so.
void start(platform::Stage& stage, bool fullscreen, const ProgramHooks& hooks) {
  if (hooks.trace) hooks.trace("start");
  Main::main();
  dispatchStageEvent(stage, platform::Event::RESIZE, hooks);
  if (fullscreen) dispatchStageEvent(stage, kFullScreen, hooks);
}

// The hooks' per-frame work, run as a frame poll: it comes before the frame's
// events, so the poll of the second frame follows the first frame's swap.
void installHooks(platform::Application& application, const ProgramHooks& hooks) {
  auto frames = std::make_shared<int>(0);
  application.setFramePoll("program hooks", [&application, hooks, frames] {
    if (++*frames == 2 && hooks.firstFrame) hooks.firstFrame(application);
    if (hooks.injectEvents) hooks.injectEvents(application);
    if (hooks.stopRequested && hooks.stopRequested()) application.quit(0);
  });
  if (hooks.drawFrame)
    application.setDrawFilter([frames, draw = hooks.drawFrame] { return *frames <= 1 || draw(); });
}

}  // namespace

int ApplicationMain::run(const std::vector<std::string>& args, const ProgramHooks& hooks) {
  rt::Ref<platform::Application> application =
      hooks.headless ? platform::Application::createHeadless() : platform::Application::createSdl(hooks.clock);
  // On the real clock a switch waits, the screen before still drawn, for the
  // next screen's images; a manual clock steps every switch at once.
  gx::GxGame::waitForImagesAhead = !hooks.headless && !hooks.clock;
  ManifestResources::init(hooks.config);
  for (const auto& [key, value] : meta()) application->setMeta(key, value);
  rt::Ref<rt::Record> window = defaultWindowRecord();
  if (!application->get_window()) {
    mergeWindowConfig(*window, hooks.config);
    applyWindowOptions(*window, args);
  }
  const platform::WindowAttributes attributes = toWindowAttributes(*window);
  application->createWindow(attributes);
  rt::Ref<platform::Stage> stage = platform::Lib::start(application);
  std::shared_ptr<platform::gpu::StageRenderer> renderer;
  if (!hooks.headless) {
    // Draws the display tree over OpenGL at the end of every frame.
    renderer = platform::gpu::installStageRenderer(*application, *stage);
    // The graphics cache answers maxTextureSize from the render context.
    gx::BitmapFrontEnd::maxTextureSizeQuery = [weak = std::weak_ptr<platform::gpu::StageRenderer>(renderer)] {
      auto r = weak.lock();
      return r ? r->backend().maxTextureSize() : 0;
    };
    // Sound events are raised in each frame, before "enterFrame".
    platform::SoundMixer::attach(*application);
  }
  installHooks(*application, hooks);

  bool started = false;
  auto preloader = rt::New<platform::Preloader>(rt::fn([&](rt::Args) {
    if (!started) {
      started = true;
      start(*stage, attributes.fullscreen, hooks);
    }
    return rt::Value();
  }));
  preloader->create(rt::New<gx::GxPreloader>());
  loadCatalogue(*preloader);

  const int code = application->exec();
  preloader = nullptr;
  application->setFramePoll("program hooks", nullptr);
  application->setDrawFilter(nullptr);
  application->setRenderHook(nullptr);
  gx::BitmapFrontEnd::maxTextureSizeQuery = nullptr;
  renderer.reset();
  if (!hooks.headless) platform::SoundMixer::reset();
  platform::Lib::reset();
  return code;
}

}  // namespace app

// Program entry: boots the runtime and the modules, opens the window, shows
// the loading screen, then runs the game object with its first state until the
// window closes.
#include <algorithm>
#include <cmath>

#include "app/Boot.h"
#include "app/entry/ManifestResources.h"
#include "engine/core/game/GxGame.h"
#include "engine/core/GxState.h"
#include "engine/system/GxPreloader.h"
#include "platform/app/Application.h"
#include "platform/app/MessageBox.h"
#include "platform/assets/Assets.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Preloader.h"
#include "platform/gpu/StageRenderer.h"
#include "runtime/Fatal.h"
#include "runtime/Reflect.h"

namespace {

// The window of the program: 1280 x 720, resizable, hardware rendering with
// depth and stencil buffers, 32-bit colour, no antialiasing, vsync off, the
// frame rate left to the game object.
platform::WindowAttributes windowAttributes() {
  platform::WindowAttributes a;
  a.width = 1280;
  a.height = 720;
  a.title = "VSMarlo";
  a.resizable = true;
  a.context.hardware = true;
  a.context.depth = true;
  a.context.stencil = true;
  a.context.colorDepth = 32;
  a.context.antialiasing = 0;
  a.context.vsync = false;
  return a;
}

// Loads the catalogue's libraries, counting each on the loading screen. A
// library that does not load has given its message and is skipped: the game
// runs with what it has.
void loadCatalogue(platform::Preloader& preloader) {
  const auto& libraries = app::ManifestResources::preloadLibraries;
  const auto& names = app::ManifestResources::preloadLibraryNames;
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

// The game object on the root container, sized by the stage: the logical
// size is the stage divided by the zoom that fits 1280 x 720.
rt::Ref<gx::GxGame> startGame(platform::Stage& stage) {
  const double stageW = stage.get_stageWidth(), stageH = stage.get_stageHeight();
  const double zoom = std::min(stageW / 1280, stageH / 720);
  const int32_t width = zoom > 0 ? int32_t(std::ceil(stageW / zoom)) : 1280;
  const int32_t height = zoom > 0 ? int32_t(std::ceil(stageH / zoom)) : 720;
  auto game = rt::New<gx::GxGame>(width, height, rt::classValueOf<gx::GxState>(), zoom > 0 ? zoom : 1.0, 120, 120,
                                  true, false);
  platform::Lib::get_current()->addChild(game);
  stage.dispatchEvent(rt::New<platform::Event>(platform::Event::RESIZE));
  return game;
}

int run() {
  app::bootProgram();
  rt::Ref<platform::Application> application = platform::Application::createSdl();
  app::ManifestResources::init(rt::Value());
  application->setMeta("company", "tolvadev");
  application->setMeta("file", "VSMarlo");
  application->setMeta("name", "VSMarlo");
  application->createWindow(windowAttributes());
  rt::Ref<platform::Stage> stage = platform::Lib::start(application);
  // Draws the display tree over OpenGL at the end of every frame.
  auto renderer = platform::gpu::installStageRenderer(*application, *stage);
  // Sound events are raised in each frame, before "enterFrame".
  platform::SoundMixer::attach(*application);

  // The game starts once the loading screen is done (in its first frame: it
  // has no minimum time).
  rt::Ref<gx::GxGame> game;
  auto preloader = rt::New<platform::Preloader>(rt::fn([&](rt::Args) {
    game = startGame(*stage);
    return rt::Value();
  }));
  preloader->create(rt::New<gx::GxPreloader>());
  loadCatalogue(*preloader);

  int code = application->exec();
  game = nullptr;
  preloader = nullptr;
  application->setRenderHook(nullptr);
  renderer.reset();
  platform::SoundMixer::reset();
  platform::Lib::reset();
  return code;
}

}  // namespace

int main(int, char**) {
  // Unhandled errors end the program through a message box captioned "Error".
  platform::installFatalMessageBox();
  return rt::runGuarded([] { return run(); });
}

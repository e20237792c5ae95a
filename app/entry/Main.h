#pragma once
// The root display object of the game: the first child of the display root.
// Once on the stage it fits the logical game size to the stage, builds the
// engine's game object with the first state and puts the frame counter above
// it; the screens reach the frame-rate cap and the counter through it.
#include "engine/core/game/GxGame.h"
#include "game/data/IMain.h"
#include "platform/display/Sprite.h"
#include "platform/text/FPS.h"

namespace app {

class Main : public platform::Sprite, public game::IMain {
  GX_CLASS(Main, platform::Sprite)
 public:
  // Whether the engine's name and version are shown.
  static bool watermarks;

  int32_t gameWidth = 1280;
  int32_t gameHeight = 720;
  rt::Value initialState;
  double zoom = -1.0;  // -1: computed from the stage size
  int32_t framerate = 120;
  bool skipSplash = true;
  bool startFullscreen = false;
  rt::Ref<gx::GxGame> game;
  rt::Ref<platform::FPS> fpsCounter;

  void construct();
  // Makes a Main and adds it to the display root.
  static rt::Ref<Main> main();

  void setFPSCap(double cap) override;
  double getFPSCap() override;
  double getFPS();
  void changeFPSColor(gx::GxColor color) override;
  void toggleFPS(bool visible) override;
  bool get_watermarks() override { return watermarks; }
  bool set_watermarks(bool on) override { return watermarks = on; }

 private:
  void init();
  void setupGame();

  rt::Ref<rt::Function> addedListener_;
};

}  // namespace app

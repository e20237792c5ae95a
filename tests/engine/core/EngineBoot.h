#pragma once
// The start-up of every module a game-object test or benchmark needs, with
// the class-wide state of earlier tests cleared, and that clearing alone for
// tear-downs. Header-only, so benchmarks
// can use it without linking a test fixture.
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/debug/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/input/Boot.h"
#include "engine/render/Boot.h"
#include "engine/sound/Boot.h"
#include "engine/system/Boot.h"
#include "engine/system/GxSplash.h"
#include "engine/util/Boot.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/SharedObject.h"
#include "platform/app/Boot.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/shader/Boot.h"

namespace gxtest {

inline void bootEngineForTests() {
  platform::bootGeom();
  platform::bootShader();
  platform::bootBitmap();
  platform::bootApp();
  platform::bootDisplay();
  platform::resetAssets();
  gx::bootBase();
  gx::bootSave();
  gx::bootDebug();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::bootInput();
  gx::bootSound();
  gx::bootSystem();
  gx::resetFacade();
  gx::resetRender();
  gx::SharedObject::resetForTests();
  gx::GxSplash::nextState = rt::Value();
}

// Clears what a game run leaves in class-wide state: the core and render
// statics, the asset registry, the save stores and the splash's next state.
inline void resetEngineForTests() {
  gx::resetFacade();
  gx::resetRender();
  platform::resetAssets();
  gx::SharedObject::resetForTests();
  gx::GxSplash::nextState = rt::Value();
}

}  // namespace gxtest

/*
 * Makes the tween classes known to the runtime and ties the global tween manager to the plugin
 * front end. bootTweens only installs a function pointer; the manager itself comes into being when
 * that function is called.
 */
#include "engine/tweens/Boot.h"

#include "engine/core/PluginFrontEnd.h"
#include "engine/tweens/AngleTween.h"
#include "engine/tweens/CircularMotion.h"
#include "engine/tweens/ColorTween.h"
#include "engine/tweens/CubicMotion.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/LinearMotion.h"
#include "engine/tweens/LinearPath.h"
#include "engine/tweens/NumTween.h"
#include "engine/tweens/QuadMotion.h"
#include "engine/tweens/QuadPath.h"
#include "engine/tweens/VarTween.h"

namespace gx {
namespace {

// Stores the new manager in GxTween::globalManager and returns the same object, so both sides
// share one instance.
rt::Ref<GxBasic> createGlobalTweenManager() {
  GxTween::globalManager = rt::New<GxTweenManager>();
  return GxTween::globalManager;
}

}  // namespace

void bootTweens() {
  (void)GxEase::staticClass();
  (void)GxTween::staticClass();
  (void)GxTweenManager::staticClass();
  (void)NumTween::staticClass();
  (void)VarTween::staticClass();
  (void)AngleTween::staticClass();
  (void)ColorTween::staticClass();
  (void)Motion::staticClass();
  (void)LinearMotion::staticClass();
  (void)QuadMotion::staticClass();
  (void)CubicMotion::staticClass();
  (void)CircularMotion::staticClass();
  (void)LinearPath::staticClass();
  (void)QuadPath::staticClass();
  GxEase::initStatics();
  GxTween::initStatics();
  PluginFrontEnd::createTweenManager = &createGlobalTweenManager;
}

void resetTweens() {
  // Cleared before the reference is dropped, as others may still hold the manager. The creation
  // hook stays installed, so a new manager can be made afterwards.
  if (GxTween::globalManager) GxTween::globalManager->clear();
  GxTween::globalManager = nullptr;
  GxEase::initStatics();
  GxTween::initStatics();
}

}  // namespace gx

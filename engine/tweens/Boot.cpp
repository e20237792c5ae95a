#include "engine/tweens/Boot.h"

#include "engine/core/PluginFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/NumTween.h"
#include "engine/tweens/VarTween.h"

namespace gx {
namespace {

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
  GxEase::initStatics();
  GxTween::initStatics();
  PluginFrontEnd::createTweenManager = &createGlobalTweenManager;
}

void resetTweens() {
  if (GxTween::globalManager) GxTween::globalManager->clear();
  GxTween::globalManager = nullptr;
  GxEase::initStatics();
  GxTween::initStatics();
}

}  // namespace gx

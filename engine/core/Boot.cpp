/*
 * Gets the core's classes registered at start-up by asking for each one's class object, and puts
 * the core's shared state back to its initial values for a fresh run.
 */
#include "engine/core/Boot.h"
#include "engine/core/PostProcess.h"

#include "engine/core/CodeValuePair.h"
#include "engine/core/GraphicVirtualInput.h"
#include "engine/core/GxAssets.h"
#include "engine/core/GxBasic.h"
#include "engine/core/GxRenderMethod.h"
#include "engine/core/GxSubState.h"
#include "engine/core/GxTypedGroupIterator.h"
#include "engine/core/GxVersion.h"
#include "engine/core/VirtualInputData.h"
#include "engine/core/IGxSprite.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/RatioScaleMode.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/core/GxTimerManager.h"

namespace gx {

// The results are thrown away because only the registration matters. A new core class that must be
// found by name before other code has used it belongs in this list. GxRenderMethod is an enum, so
// it goes through its traits.
void bootCore() {
  (void)GxBasic::staticClass();
  (void)PostProcess::staticClass();
  (void)GraphicVirtualInput::staticClass();
  (void)VirtualInputData::staticClass();
  (void)IGxBasic::staticClass();
  (void)IGxSprite::staticClass();
  (void)GxAssets::staticClass();
  (void)GxVersion::staticClass();
  (void)rt::EnumTraits<GxRenderMethod>::info();
  (void)GxGroup::staticClass();
  (void)GxTypedGroupIterator::staticClass();
  (void)GxState::staticClass();
  (void)GxSubState::staticClass();
  (void)GxTimer::staticClass();
  (void)GxTimerManager::staticClass();
  (void)SignalFrontEnd::staticClass();
  (void)PluginFrontEnd::staticClass();
  (void)IGxInputManager::staticClass();
  (void)InputFrontEnd::staticClass();
  (void)CodeValuePair::staticClass();
  (void)MouseRecord::staticClass();
  (void)BaseScaleMode::staticClass();
  (void)RatioScaleMode::staticClass();
}

// IDs start from 0 again, so an object kept from before the reset can share its ID with a new one.
void resetCore() {
  GxBasic::idEnumerator = 0;
  GxTimer::globalManager = nullptr;
}

}  // namespace gx

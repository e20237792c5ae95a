#include "engine/addons/Boot.h"

#include "engine/addons/text/GxTypeText.h"
#include "engine/addons/text/TypeSound.h"
#include "engine/addons/effects/GxTrail.h"
#include "engine/addons/effects/GxTrailArea.h"
#include "engine/addons/display/GxGridOverlay.h"
#include "engine/addons/effects/GxFlicker.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionEffect.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/transition/TransitionPhase.h"

namespace gx {

void bootAddons() {
  (void)TransitionPhase::staticClass();
  (void)TransitionData::staticClass();
  (void)TransitionEffect::staticClass();
  (void)TransitionFade::staticClass();
  (void)GraphicDiagonalGradient::staticClass();
  (void)Transition::staticClass();
  (void)GxTransitionableState::staticClass();
  (void)TypeSound::staticClass();
  (void)GxTypeText::staticClass();
  (void)GxTrail::staticClass();
  (void)GxTrailArea::staticClass();
  (void)GxFlicker::staticClass();
  (void)GxPool<GxFlicker>::staticClass();
  GxFlicker::initStatics();
  (void)GxGridOverlay::staticClass();
}

void resetAddons() {
  GxTransitionableState::resetStatics();
  GxTypeText::helperString.clear();
  GxFlicker::resetStatics();
}

}  // namespace gx

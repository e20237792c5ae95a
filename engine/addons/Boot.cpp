/*
 * Registers the addon classes and enums with the runtime and manages the static state some of them
 * keep. bootAddons() touches each class once so that it is registered, and sets up the statics
 * that need it; resetAddons() later puts only the statics back and leaves the registrations alone.
 */
#include "engine/addons/Boot.h"

#include "engine/addons/text/GxTypeText.h"
#include "engine/addons/text/TypeSound.h"
#include "engine/addons/effects/GxTrail.h"
#include "engine/addons/effects/GxTrailArea.h"
#include "engine/addons/display/GxGridOverlay.h"
#include "engine/addons/effects/GxFlicker.h"
#include "engine/addons/transition/GraphicTransTile.h"
#include "engine/addons/transition/GxTransitionSprite.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionEffect.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/transition/TransitionPhase.h"
#include "engine/addons/transition/TransitionTiles.h"
#include "engine/addons/effects/GxEffectSprite.h"
#include "engine/addons/effects/GxWaveEffect.h"
#include "engine/addons/effects/IGxEffect.h"
#include "engine/addons/display/GxSkewedSprite.h"

namespace gx {

// The staticClass() and info() calls are made for their effect, and the results are dropped. A new
// addon class needs its own line here to be registered with the rest.
void bootAddons() {
  (void)TransitionPhase::staticClass();
  (void)TransitionData::staticClass();
  (void)TransitionEffect::staticClass();
  (void)TransitionFade::staticClass();
  (void)GraphicDiagonalGradient::staticClass();
  (void)GraphicTransTileSquare::staticClass();
  (void)GraphicTransTileCircle::staticClass();
  (void)GraphicTransTileDiamond::staticClass();
  defineTransTileClasses();
  (void)GxTransitionSprite::staticClass();
  (void)TransitionTiles::staticClass();
  (void)Transition::staticClass();
  (void)GxTransitionableState::staticClass();
  (void)TypeSound::staticClass();
  (void)GxTypeText::staticClass();
  (void)GxTrail::staticClass();
  (void)GxTrailArea::staticClass();
  (void)GxFlicker::staticClass();
  (void)GxPool<GxFlicker>::staticClass();
  // Runs after the flicker class and its pool class have been registered; keep it below both.
  GxFlicker::initStatics();
  (void)GxGridOverlay::staticClass();
  (void)IGxEffect::staticClass();
  (void)GxEffectSprite::staticClass();
  (void)GxWaveEffect::staticClass();
  (void)rt::EnumTraits<GxWaveMode>::info();
  (void)rt::EnumTraits<GxWaveDirection>::info();
  (void)GxSkewedSprite::staticClass();
}

// Covers the state that outlives a single object: the transition statics, the typing helper string
// and the flicker statics. An addon that gains such state has to be added here, or it will carry
// over from one test to the next.
void resetAddons() {
  GxTransitionableState::resetStatics();
  GxTypeText::helperString.clear();
  GxFlicker::resetStatics();
}

}  // namespace gx

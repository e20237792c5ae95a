/*
 * Publishes the four phase codes by name as static getters, so reflected code reads the same
 * values as the header's constants.
 */
#include "engine/addons/transition/TransitionPhase.h"

namespace gx {

GX_DEFINE_CLASS(TransitionPhase, "gx.addons.transition.TransitionPhase") {
  c.staticGetter("COVER", [] { return TransitionPhase::COVER; })
      .staticGetter("REVEAL", [] { return TransitionPhase::REVEAL; })
      .staticGetter("CLEAR", [] { return TransitionPhase::CLEAR; })
      .staticGetter("COVERED", [] { return TransitionPhase::COVERED; });
}

}  // namespace gx

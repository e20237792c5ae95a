/*
 * Registers the effect interface and its three methods under their script names.
 */
#include "engine/addons/effects/IGxEffect.h"

namespace gx {

GX_DEFINE_CLASS(IGxEffect, "gx.addons.effects.IGxEffect") {
  c.method("destroy", &IGxEffect::destroy).method("update", &IGxEffect::update).method("apply", &IGxEffect::apply);
}

}  // namespace gx

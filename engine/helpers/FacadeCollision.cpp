// The facade's pixel test, defined in the layer of the collision helpers.
#include "engine/core/GxG.h"
#include "engine/helpers/GxCollision.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"

namespace gx {

bool GxG::pixelPerfectOverlap(const rt::Value& sprite1, const rt::Value& sprite2, int32_t alphaTolerance,
                              const rt::Value& camera) {
  return GxCollision::pixelPerfectCheck(rt::Ref<GxSprite>(sprite1.as<GxSprite>()),
                                        rt::Ref<GxSprite>(sprite2.as<GxSprite>()), alphaTolerance,
                                        rt::Ref<GxCamera>(camera.as<GxCamera>()));
}

}  // namespace gx

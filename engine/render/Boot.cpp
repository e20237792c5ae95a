/*
 * Prepares the render classes for use by name and puts their shared state back to a starting point
 * on request. bootRender first touches the class and enum records, then runs the static set-up of
 * the classes that have one, and last gives the graphics cache its shader factory. resetRender
 * clears the draw storage, path and quad tree statics. Both leave GxCamera::_defaultCameras on the
 * front end's own array when there is one.
 */
#include "engine/render/Boot.h"

#include "engine/core/GxG.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxBaseTilemap.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/render/GxGradientSprites.h"
#include "engine/render/GxGraphicsShader.h"
#include "engine/render/GxLinkedList.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxPath.h"
#include "engine/render/GxPrerotatedAnimation.h"
#include "engine/render/GxQuadTree.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "engine/render/GxTextAlign.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/render/GxTextFormat.h"
#include "engine/render/GxTextFormatMarkerPair.h"
#include "engine/render/GxTextFormatRange.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "engine/render/SpriteMath.h"
#include "engine/render/atlas/GxAtlas.h"
#include "engine/render/atlas/GxNode.h"

namespace gx {

void bootRender() {
  (void)GxCamera::staticClass();
  (void)CameraFrontEnd::staticClass();
  (void)GxBGSprite::staticClass();
  (void)GxDrawBaseItem::staticClass();
  (void)GxDrawQuadsItem::staticClass();
  (void)GxGraphicsShader::staticClass();
  (void)rt::EnumTraits<GxDrawItemType>::info();
  (void)rt::EnumTraits<GxCameraFollowStyle>::info();
  (void)GxPath::staticClass();
  (void)GxObject::staticClass();
  (void)GxBaseTilemap::staticClass();
  (void)rt::EnumTraits<GxTilemapAutoTiling>::info();
  (void)GxLinkedList::staticClass();
  (void)GxQuadTree::staticClass();
  (void)GxSprite::staticClass();
  (void)GxAnimationController::staticClass();
  (void)GxBaseAnimation::staticClass();
  (void)GxAnimation::staticClass();
  (void)GxPrerotatedAnimation::staticClass();
  (void)rt::EnumTraits<GxTextBorderStyle>::info();
  (void)GxText::staticClass();
  (void)GxTextAlign::staticClass();
  (void)GxTextFormat::staticClass();
  (void)GxTextFormatMarkerPair::staticClass();
  (void)GxTextFormatRange::staticClass();
  (void)GxTypedSpriteGroup::staticClass();
  (void)GxAtlas::staticClass();
  (void)GxNode::staticClass();
  GxAtlas::bootStatics();
  registerSpriteMath();
  registerGradientSprites();
  GxObject::bootStatics();
  GxPath::bootStatics();
  GxBaseTilemap::bootStatics();
  // Only an unset list is filled, so a second call, or a front end constructed earlier, keeps its
  // array. The front end's array is shared rather than copied: its later add and remove calls then
  // show up in the camera's default list too.
  if (!GxCamera::_defaultCameras) GxCamera::_defaultCameras = GxG::cameras ? GxG::cameras->defaults : rt::newArray();
  // Every cached graphic gets the engine shader.
  GxGraphic::shaderFactory = [] { return rt::Ref<rt::Object>(rt::New<GxGraphicsShader>()); };
}

void resetRender() {
  GxCamera::resetDrawStorage();
  GxPath::resetStatics();
  GxQuadTree::resetStatics();
  if (GxG::cameras && GxG::cameras->defaults) {
    // Emptied in place, not replaced, because the front end and the camera class have to go on
    // holding the same array. Any other list installed as the default is dropped by the next line.
    GxG::cameras->defaults->items.clear();
    GxCamera::_defaultCameras = GxG::cameras->defaults;
  } else {
    GxCamera::_defaultCameras = rt::newArray();
  }
}

}  // namespace gx

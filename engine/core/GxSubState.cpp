/*
 * Gives a state a background of its own and a link back to the state it lies over. The render
 * method decides the form of the background: a sprite in tile mode, a fill of each camera in blit
 * mode. It has to be settled before construct, which makes the sprite only in tile mode.
 */
#include "engine/core/GxSubState.h"

#include "engine/core/GxG.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxCamera.h"

namespace gx {

void GxSubState::construct(GxColor bgColor) {
  _created = false;
  GxState::construct(0);
  closeCallback = nullptr;
  openCallback = nullptr;
  if (GxG::renderTile) _bgSprite = rt::New<GxBGSprite>();
  // Comes after the sprite is made, since the colour is written into its graphic.
  set_bgColor(bgColor);
}

// In tile mode the colour goes into one pixel of the sprite's graphic; in blit mode it is only
// stored, and draw reads it.
GxColor GxSubState::set_bgColor(GxColor color) {
  if (GxG::renderTile && _bgSprite && _bgSprite->graphic && _bgSprite->graphic->bitmap)
    _bgSprite->graphic->bitmap->setPixel32(0, 0, color);
  _bgColor = color;
  return color;
}

// Does nothing before the first opening or once another sub-state has taken its place. The closing
// itself waits for the parent's reset.
void GxSubState::close() {
  if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

void GxSubState::draw() {
  if (GxG::renderBlit) {
    if (rt::Ref<rt::Array> list = get_cameras()) {
      std::vector<rt::Value> scratch;
      const std::vector<rt::Value>& items = list->walk(scratch);
      for (size_t i = 0; i < items.size(); ++i) {
        rt::Ref<GxCamera> camera(items[i].as<GxCamera>());
        if (camera) camera->fill(_bgColor, true, 1.0);
      }
    }
  } else if (rt::Ref<GxBGSprite> bg = _bgSprite) {
    bg->draw();
  }
  GxState::draw();
}

void GxSubState::destroy() {
  GxState::destroy();
  closeCallback = nullptr;
  openCallback = nullptr;
  // Parent and sub-state hold each other; dropping this link breaks the cycle and turns a later
  // close() into a no-op.
  _parentState = nullptr;
  // The background holds its unique graphic; destroying it lets the graphic go.
  if (_bgSprite) _bgSprite->destroy();
  _bgSprite = nullptr;
}

GX_DEFINE_CLASS(GxSubState, "gx.GxSubState") {
  c.field("openCallback", &GxSubState::openCallback)
      .field("closeCallback", &GxSubState::closeCallback)
      .field("_bgSprite", &GxSubState::_bgSprite)
      .field("_parentState", &GxSubState::_parentState)
      .field("_bgColor", &GxSubState::_bgColor)
      .field("_created", &GxSubState::_created)
      .method("get_bgColor", &GxSubState::get_bgColor)
      .method("set_bgColor", &GxSubState::set_bgColor)
      .method("close", &GxSubState::close)
      .method("draw", &GxSubState::draw)
      .method("destroy", &GxSubState::destroy)
      .constructor<GxColor>({0});
}

}  // namespace gx

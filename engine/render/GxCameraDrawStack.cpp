// The drawing half of the camera: the per-frame chain of draw items that
// sprites queue their quads into, the batching rule, the free list shared
// by all cameras, the background fill and the flash and fade overlays.
#include <algorithm>
#include <vector>

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/util/GxColorTransformUtil.h"
#include "platform/bitmap/Graphics.h"

namespace gx {

namespace {

// Every quads item made in the run; the chains only point into it.
std::vector<rt::Ref<GxDrawQuadsItem>>& itemStore() {
  // Growing the vector moves only the refs, not the items they point to, so the raw links in the
  // chains and the free list stay valid.
  static std::vector<rt::Ref<GxDrawQuadsItem>> store;
  return store;
}

// Items written into the links by name; the links do not own them.
std::vector<rt::Ref<GxDrawBaseItem>>& writtenItems() {
  static std::vector<rt::Ref<GxDrawBaseItem>> kept;
  return kept;
}

// Gives an item written by name an owner, so that the raw link to it holds until resetDrawStorage.
// Null passes through and is not stored; an item already kept is not stored again.
template <class Item>
Item* keep(Item* item) {
  auto& kept = writtenItems();
  if (item && std::find(kept.begin(), kept.end(), item) == kept.end()) kept.emplace_back(item);
  return item;
}

}  // namespace

// The free list runs through nextTyped, the same field that links a camera's _headTiles chain, so
// an item can be in only one of the two at a time.
GxDrawQuadsItem* GxCamera::_storageTilesHead = nullptr;

void GxCamera::resetDrawStorage() {
  _storageTilesHead = nullptr;
  itemStore().clear();
  writtenItems().clear();
  GxDrawQuadsItem::resetReports();
}

// Counts items in use and items on the free list alike, since the last resetDrawStorage.
size_t GxCamera::drawItemsCreated() { return itemStore().size(); }

// Makes items ahead of need, each with room reserved for its quads. A count of 0 or less adds
// none. With A and B free and a count of 2, the list becomes A, B, C, D.
void GxCamera::addDrawItems(int32_t count, int32_t quads) {
  // At the end: the items in use now keep their places in the next frames.
  GxDrawQuadsItem* last = _storageTilesHead;
  while (last && last->nextTyped) last = static_cast<GxDrawQuadsItem*>(last->nextTyped);
  for (int32_t i = 0; i < count; ++i) {
    itemStore().push_back(rt::New<GxDrawQuadsItem>());
    GxDrawQuadsItem* item = itemStore().back().get();
    item->reserve(quads);
    if (last) last->nextTyped = item;
    else _storageTilesHead = item;
    last = item;
  }
}

platform::Graphics* GxCamera::canvasGraphics() const { return canvas ? canvas->get_graphics().get() : nullptr; }

rt::Ref<GxDrawBaseItem> GxCamera::get__currentDrawItem() const { return rt::Ref<GxDrawBaseItem>(_currentDrawItem); }
rt::Ref<GxDrawBaseItem> GxCamera::get__headOfDrawStack() const { return rt::Ref<GxDrawBaseItem>(_headOfDrawStack); }
rt::Ref<GxDrawBaseItem> GxCamera::get__headTiles() const { return rt::Ref<GxDrawBaseItem>(_headTiles); }
GxDrawBaseItem* GxCamera::set__currentDrawItem(GxDrawBaseItem* item) { return _currentDrawItem = keep(item); }
GxDrawBaseItem* GxCamera::set__headOfDrawStack(GxDrawBaseItem* item) { return _headOfDrawStack = keep(item); }
GxDrawQuadsItem* GxCamera::set__headTiles(GxDrawQuadsItem* item) { return _headTiles = keep(item); }

// Queues a frame by translation alone. The pixel and rectangle arguments are not read; the graphic
// comes from the frame's parent.
void GxCamera::copyPixels(const rt::Ref<GxFrame>& frame, const rt::Ref<platform::BitmapData>&,
                          const rt::Ref<platform::Rectangle>&, const rt::Ref<platform::Point>& destPoint,
                          const rt::Ref<platform::ColorTransform>& transform, Blend blend, bool smoothing,
                          const rt::Ref<GxGraphicsShader>& shader) {
  // The helper matrix keeps its last value between calls, so it is cleared first. A destPoint x of
  // 100 and a frame offset x of 4 translate by 104.
  _helperMatrix->identity();
  _helperMatrix->translate(destPoint->x + frame->offset->x, destPoint->y + frame->offset->y);
  const bool isColored = transform && GxColorTransformUtil::hasRGBMultipliers(transform);
  const bool hasColorOffsets = transform && GxColorTransformUtil::hasRGBAOffsets(transform);
  GxDrawQuadsItem* item = startQuadBatch(frame->parent, isColored, hasColorOffsets, blend, smoothing, shader);
  item->addQuad(*frame, *_helperMatrix, transform.get());
}

// Returns the item the next quad belongs in: the newest one if continuesBatch accepts the state,
// else one from the free list, else a new one. The caller adds the quad itself.
GxDrawQuadsItem* GxCamera::startQuadBatch(GxGraphic* graphic, bool colored, bool hasColorOffsets, Blend blend,
                                          bool smooth, const rt::Ref<GxGraphicsShader>& shader) {
  const int32_t blendInt = GxDrawBaseItem::blendToInt(blend);
  // Only the newest quads item is offered; joining an older one would draw the quad beneath those
  // queued since.
  if (continuesBatch(graphic, colored, hasColorOffsets, blend, smooth, shader)) return _headTiles;
  GxDrawQuadsItem* item = _storageTilesHead;
  if (item) {
    // The head moves on before the reset, because reset clears nextTyped and the rest of the free
    // list would be lost.
    _storageTilesHead = static_cast<GxDrawQuadsItem*>(item->nextTyped);
    item->reset();
  } else {
    itemStore().push_back(rt::New<GxDrawQuadsItem>());
    item = itemStore().back().get();
  }
  // GxDrawBaseItem::reset leaves the colour flags and the blend as they were, so the full state is
  // written for reused and new items alike.
  item->graphics = graphic;
  item->antialiasing = smooth;
  item->colored = colored;
  item->hasColorOffsets = hasColorOffsets;
  item->blending = blendInt;
  item->blend = blend;
  item->shader = shader;

  // Each item joins two chains. After A and then B, _headTiles is B with its nextTyped at A,
  // newest first for clearing; _headOfDrawStack is still A with its next at B, oldest first for
  // rendering.
  item->nextTyped = _headTiles;
  _headTiles = item;
  if (!_headOfDrawStack) _headOfDrawStack = item;
  if (_currentDrawItem) _currentDrawItem->next = item;
  _currentDrawItem = item;
  return item;
}

// Hands the camera's items back to the free list. Items made as A, B, C are visited as C, B, A,
// and the list then starts A, B, C ahead of whatever was free before.
void GxCamera::clearDrawStack() {
  // The newest item is pushed first, so the oldest ends at the front and the
  // next frame reuses the items in the order this one made them.
  GxDrawBaseItem* item = _headTiles;
  while (item) {
    // Read before the reset, which clears nextTyped.
    GxDrawBaseItem* older = item->nextTyped;
    item->reset();
    item->nextTyped = _storageTilesHead;
    _storageTilesHead = static_cast<GxDrawQuadsItem*>(item);
    item = older;
  }
  _currentDrawItem = nullptr;
  _headOfDrawStack = nullptr;
  _headTiles = nullptr;
}

// Goes from the oldest item on, so later batches paint over earlier ones. The chain stays as it is
// until clearDrawStack.
void GxCamera::render() {
  for (GxDrawBaseItem* item = _headOfDrawStack; item; item = item->next) item->render(this);
}

// Paints the view in one colour. Opacity comes from FxAlpha alone, as the colour's alpha bits are
// masked off, and the bool is not read. Without graphics the camera's own canvas is used.
void GxCamera::fill(GxColor Color, bool, double FxAlpha, platform::Graphics* graphics) {
  if (FxAlpha == 0) return;
  platform::Graphics* g = graphics ? graphics : canvasGraphics();
  if (!g) return;
  // An item's blend override would otherwise hold for the fill too: a fade
  // drawn additively would never cover the view.
  g->overrideBlendMode(platform::BlendMode::NORMAL);
  g->beginFill(int32_t(Color.pixel() & 0xFFFFFFu), FxAlpha);
  // One unit larger on each side than the view: with viewOffsetX 0 and viewWidth 640 it runs from
  // -1 to 641.
  g->drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
  g->endFill();
}

void GxCamera::drawFX() {
  platform::Graphics* g = canvasGraphics();
  if (_fxFlashAlpha > 0) {
    // An alpha byte of 0 counts as 255, so a colour given as plain RGB flashes opaque. With
    // 0x80FF0000 and a flash alpha of 0.5 the fill gets 128 * 0.5 / 255, about 0.25.
    uint32_t a = _fxFlashColor.pixel() >> 24;
    if (a == 0) a = 255;
    fill(GxColor(int32_t(_fxFlashColor.pixel() & 0xFFFFFFu)), true, a * _fxFlashAlpha / 255, g);
  }
  if (_fxFadeAlpha > 0) {
    uint32_t a = _fxFadeColor.pixel() >> 24;
    if (a == 0) a = 255;
    fill(GxColor(int32_t(_fxFadeColor.pixel() & 0xFFFFFFu)), true, a * _fxFadeAlpha / 255, g);
  }
}

// Changes the object in place and returns the same pointer, so a second call would apply the
// camera's scale and scroll once more. Null comes back as null.
platform::DisplayObject* GxCamera::transformObject(platform::DisplayObject* object) const {
  if (!object) return object;
  object->scaleX *= totalScaleX;
  object->scaleY *= totalScaleY;
  object->x -= scroll->x * totalScaleX;
  object->y -= scroll->y * totalScaleY;
  // Takes off half of the size gained by zooming, which keeps the zoom centred: width 640, scaleX
  // 2, initialZoom 1 and a mode scale of 1 shift x by 320.
  object->x -= 0.5 * width * (scaleX - initialZoom) * scaleModeX();
  object->y -= 0.5 * height * (scaleY - initialZoom) * scaleModeY();
  return object;
}

void GxCamera::updateBlitMatrix() {
  _blitMatrix->identity();
  // Translated before it is scaled, so the offset counts in unscaled units: with viewOffsetX 10
  // and scaleX 2, an x of 15 maps to 10.
  _blitMatrix->translate(-viewOffsetX, -viewOffsetY);
  _blitMatrix->scale(scaleX, scaleY);
  _useBlitMatrix = initialZoom > scaleX || initialZoom > scaleY;
}

void GxCamera::describeDrawStack(rt::ClassBuilder<GxCamera>& c) {
  using C = GxCamera;
  // Stored links, read and written in both modes through the accessors (a
  // written item is kept alive, as queued items are).
  c.viewField("_currentDrawItem", &C::get__currentDrawItem, &C::set__currentDrawItem)
      .viewField("_headOfDrawStack", &C::get__headOfDrawStack, &C::set__headOfDrawStack)
      .viewField("_headTiles", &C::get__headTiles, &C::set__headTiles)
      .methodFn("drawPixels",
                [](C& cam, rt::Args a) {
                  auto* frame = rt::arg(a, 0).as<GxFrame>();
                  auto* matrix = rt::arg(a, 2).as<GxMatrix>();
                  if (!frame || !matrix) throw rt::Error("Null Object Reference");
                  cam.drawPixels(rt::Ref<GxFrame>(frame), rt::fromValue<rt::Ref<platform::BitmapData>>(rt::arg(a, 1)),
                                 *matrix, rt::fromValue<rt::Ref<platform::ColorTransform>>(rt::arg(a, 3)),
                                 rt::fromValue<Blend>(rt::arg(a, 4)), rt::fromValue<bool>(rt::arg(a, 5)),
                                 rt::fromValue<rt::Ref<GxGraphicsShader>>(rt::arg(a, 6)));
                  return rt::Value();
                })
      .methodFn("copyPixels",
                [](C& cam, rt::Args a) {
                  auto* frame = rt::arg(a, 0).as<GxFrame>();
                  if (!frame) throw rt::Error("Null Object Reference");
                  cam.copyPixels(rt::Ref<GxFrame>(frame), rt::fromValue<rt::Ref<platform::BitmapData>>(rt::arg(a, 1)),
                                 rt::fromValue<rt::Ref<platform::Rectangle>>(rt::arg(a, 2)),
                                 rt::fromValue<rt::Ref<platform::Point>>(rt::arg(a, 3)),
                                 rt::fromValue<rt::Ref<platform::ColorTransform>>(rt::arg(a, 4)),
                                 rt::fromValue<Blend>(rt::arg(a, 5)), rt::fromValue<bool>(rt::arg(a, 6)),
                                 rt::fromValue<rt::Ref<GxGraphicsShader>>(rt::arg(a, 7)));
                  return rt::Value();
                })
      .method("startQuadBatch", &C::startQuadBatch, {rt::Value(), false, false, rt::Value(), false, rt::Value()})
      .method("transformRect", &C::transformRect)
      .method("transformPoint", &C::transformPoint)
      .method("transformVector", &C::transformVector)
      .method("transformObject", &C::transformObject)
      .method("clearDrawStack", &C::clearDrawStack)
      .method("render", &C::render)
      .methodFn("fill",
                [](C& cam, rt::Args args) {
                  // Arguments left out or null fall back to true for the flag, 1 for the alpha and
                  // the camera's own canvas for the graphics.
                  rt::Value g = args.size() > 3 ? args[3] : rt::Value();
                  cam.fill(GxColor(rt::fromValue<int32_t>(rt::arg(args, 0))),
                           args.size() > 1 && !args[1].isNull() ? rt::fromValue<bool>(args[1]) : true,
                           args.size() > 2 && !args[2].isNull() ? rt::fromValue<double>(args[2]) : 1.0,
                           g.as<platform::Graphics>());
                  return rt::Value();
                })
      .method("drawFX", &C::drawFX)
      .method("checkResize", &C::checkResize)
      .method("updateBlitMatrix", &C::updateBlitMatrix)
      .staticViewField(
          "_storageTilesHead", [] { return rt::Ref<GxDrawBaseItem>(_storageTilesHead); },
          +[](GxDrawQuadsItem* item) { return _storageTilesHead = keep(item); });
}

}  // namespace gx

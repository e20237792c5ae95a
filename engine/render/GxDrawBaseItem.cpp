/*
 * Holds the shared base of the camera's draw items: clearing them for reuse, counting renders and
 * exposing them to the runtime by name. An item is filled through addQuad and then drawn by
 * render, both of which subclasses override to do real work. Between uses reset unlinks it, so
 * whoever walks a chain must read the links first.
 */
#include "engine/render/GxDrawBaseItem.h"

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/ByName.h"
#include "engine/render/GxCamera.h"
#include "runtime/Error.h"

namespace gx {

int32_t GxDrawBaseItem::drawCalls = 0;

void GxDrawBaseItem::reset() {
  // Dropping the ref here keeps an idle item on the free list from holding on to a graphic.
  graphics = nullptr;
  antialiasing = false;
  nextTyped = nullptr;
  next = nullptr;
}

void GxDrawBaseItem::dispose() {
  graphics = nullptr;
  next = nullptr;
  nextTyped = nullptr;
}

// The base draws nothing and only counts the call.
void GxDrawBaseItem::render(GxCamera*) { ++drawCalls; }

// The base takes no geometry, in keeping with its vertex and triangle counts of 0.
void GxDrawBaseItem::addQuad(const GxFrame&, const GxMatrix&, const platform::ColorTransform*) {}

GX_DEFINE_CLASS(GxDrawBaseItem, "gx.graphics.tile.GxDrawBaseItem") {
  c.property("nextTyped", &GxDrawBaseItem::get_nextTyped)
      .property("next", &GxDrawBaseItem::get_next)
      .field("graphics", &GxDrawBaseItem::graphics)
      .field("antialiasing", &GxDrawBaseItem::antialiasing)
      .field("colored", &GxDrawBaseItem::colored)
      .field("hasColorOffsets", &GxDrawBaseItem::hasColorOffsets)
      .field("blending", &GxDrawBaseItem::blending)
      .field("blend", &GxDrawBaseItem::blend)
      .field("type", &GxDrawBaseItem::type)
      .property("numVertices", &GxDrawBaseItem::get_numVertices)
      .property("numTriangles", &GxDrawBaseItem::get_numTriangles)
      .method("get_numVertices", &GxDrawBaseItem::get_numVertices)
      .method("get_numTriangles", &GxDrawBaseItem::get_numTriangles)
      .method("reset", &GxDrawBaseItem::reset)
      .method("dispose", &GxDrawBaseItem::dispose)
      .method("render", &GxDrawBaseItem::render)
      // The frame and the matrix are read: by name both must be there.
      .methodFn("addQuad",
                [](GxDrawBaseItem& item, rt::Args a) {
                  auto* frame = rt::arg(a, 0).as<GxFrame>();
                  auto* matrix = rt::arg(a, 1).as<GxMatrix>();
                  // The C++ method takes both by reference, so null has to be stopped before the
                  // call. The transform goes on as a pointer and may be null.
                  if (!frame || !matrix) throw rt::Error(byname::kNullObjectReference);
                  item.addQuad(*frame, *matrix, rt::arg(a, 2).as<platform::ColorTransform>());
                  return rt::Value();
                })
      .staticField("drawCalls", &GxDrawBaseItem::drawCalls)
      .staticMethod("blendToInt", &GxDrawBaseItem::blendToInt);
}

}  // namespace gx

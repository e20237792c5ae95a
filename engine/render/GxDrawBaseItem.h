#pragma once
// A draw batch of a camera: the state shared by every primitive of the batch
// (texture graphic, smoothing, colour use, blend mode) and its links. The
// camera writes that state when it hands the item out and keeps it for the
// frame. Items are never freed while the program runs: the camera's store
// holds them, and the links between them are non-owning.
#include <cstdint>
#include <optional>

#include "engine/render/GxDrawItemType.h"
#include "platform/bitmap/BlendMode.h"
#include "runtime/ClassBuilder.h"

namespace platform {
class ColorTransform;
}

namespace gx {

class GxCamera;
class GxFrame;
class GxGraphic;
class GxMatrix;

class GxDrawBaseItem : public rt::Object {
  GX_CLASS(GxDrawBaseItem, rt::Object)
 public:

  // Item renders since the game object last set it to 0 (every draw).
  static int32_t drawCalls;
  // The blend code of a blend mode: 0 for every mode.
  static int32_t blendToInt(std::optional<platform::BlendMode>) { return 0; }

  // The next older item of the same kind in the camera's chain, or the next
  // free item on the free list.
  GxDrawBaseItem* nextTyped = nullptr;
  // The next item in the camera's drawing order.
  GxDrawBaseItem* next = nullptr;
  // The graphic whose bitmap textures every primitive of the item.
  rt::Ref<GxGraphic> graphics;
  bool antialiasing = false;
  // Red, green or blue multipliers other than 1 on the item's quads.
  bool colored = false;
  // Colour offsets other than 0 on the item's quads.
  bool hasColorOffsets = false;
  int32_t blending = 0;
  // The whole item's blend mode; none is normal.
  std::optional<platform::BlendMode> blend;
  GxDrawItemType type = GxDrawItemType::TILES;

  void construct() { rt::Object::construct(); }

  // Emptied for reuse: no graphic, no smoothing, unlinked. The other flags
  // stay until the camera overwrites them.
  virtual void reset();
  // Releases what the item holds.
  virtual void dispose();
  // Draws the item into the camera's canvas.
  virtual void render(GxCamera* camera);
  virtual void addQuad(const GxFrame& frame, const GxMatrix& matrix, const platform::ColorTransform* transform);
  virtual int32_t get_numVertices() const { return 0; }
  virtual int32_t get_numTriangles() const { return 0; }

 private:
  // The links by name.
  rt::Ref<GxDrawBaseItem> get_nextTyped() const { return rt::Ref<GxDrawBaseItem>(nextTyped); }
  rt::Ref<GxDrawBaseItem> get_next() const { return rt::Ref<GxDrawBaseItem>(next); }
};

}  // namespace gx

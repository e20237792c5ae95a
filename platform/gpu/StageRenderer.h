#pragma once
// Draws the display tree through the renderer, once per frame: child order,
// parent x local transform, `visible` false skips a subtree, alpha and colour
// transform concatenate, a blend mode ("normal" counts as none) covers the
// object and the children that set none; `filters` are not applied.
//
// Content comes from gpu::RenderContent: a Graphics draws its GPU commands
// in recorded order (solid rectangle fills as quads of the solid program);
// a Graphics with other vector art has that art rasterised through Cairo
// into a texture cached per Graphics, made again when its commands or the
// object's scale change, and drawn where its first vector command stands.
#include <memory>
#include <unordered_map>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/Graphics.h"
#include "platform/display/DisplayObject.h"
#include "platform/gpu/Renderer.h"
#include "platform/shader/RenderContent.h"

namespace platform {
class Application;
class Stage;
}  // namespace platform

namespace platform::gpu {

class StageRenderer {
 public:
  explicit StageRenderer(std::unique_ptr<RenderBackend> backend);
  ~StageRenderer();

  // One frame of the tree under root into a stage of w x h pixels.
  void render(DisplayObject& root, int32_t width, int32_t height);
  uint32_t background = 0;  // 0xRRGGBB

  Renderer& renderer() { return *renderer_; }
  RenderBackend& backend() { return *backend_; }

 private:
  struct VectorTexture {
    rt::Ref<rt::Object> owner;  // keeps the key valid; dropped when only we hold it
    rt::Ref<BitmapData> bitmap;
    uint64_t changes = 0;
    double scaleX = 0, scaleY = 0, x = 0, y = 0;
  };

  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<Renderer> renderer_;
  std::unordered_map<const Graphics*, VectorTexture> vectors_;
  Affine world_;

  void walk(DisplayObject& o, const Affine& parent);
  void drawGraphics(const Graphics& g, const Affine& world);
  void drawBitmapAt(const RenderContent& content, BitmapData* bitmap, bool smoothing);
  void drawVectorArt(const Graphics& g, const Affine& world);
};

// Makes the application's render hook draw the stage: over GL when the
// window has a context, else (headless) into a recording backend. Call after
// the window exists; the hook owns the renderer.
std::shared_ptr<StageRenderer> installStageRenderer(Application& app, Stage& stage, uint32_t background = 0);

}  // namespace platform::gpu

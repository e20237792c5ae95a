#pragma once
// Turns a walk of the display tree into draw records: the caller pushes each
// visible object (local transform, alpha, colour transform, blend mode,
// scroll rectangle), draws its content, then pops it. Transforms and colour
// transforms concatenate down the chain; a blend mode covers the object and
// the children that set none.
//
// Scroll rectangles clip to (0, 0, w, h) of the object's local space and
// shift its content by minus their origin. Under an axis-aligned transform
// the clip is a scissor whose edges are rounded half up (floor(e + 0.5)), so
// a pixel is kept when its centre lies in [left, right); nested clips
// intersect. Under a rotation or skew it is a stencil mark: the clip quad is
// written, the subtree tests the nesting depth, and the quad is unwritten
// after the subtree.
//
// A draw whose every fragment has alpha exactly 1 under the normal blend is
// marked opaque: the kit's bitmap program over an opaque texture, a shader
// fill that declared its output alpha is its one input's over an opaque
// texture, or a solid fill of alpha 1; each under chain alpha 1 and no
// colour transform. Anything else blends.
//
// Textures belong to the renderer, keyed by bitmap: uploaded premultiplied
// (c * a / 255, rounded) on first draw, again only when the bitmap's version
// moves. The renderer holds a reference to each textured bitmap, so a bitmap
// is never freed off the main thread under it; at the start of a frame the
// textures of bitmaps that only the renderer still holds, or that were
// disposed, are deleted. A disposed bitmap, or one over the largest texture
// size, draws nothing (one diagnostic per bitmap).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gpu/DrawRecord.h"

namespace platform::gpu {

struct TextureView;

struct ObjectState {
  double matrix[6] = {1, 0, 0, 1, 0, 0};  // a, b, c, d, tx, ty (local to parent)
  double alpha = 1;
  // Multipliers r, g, b, a, then offsets r, g, b, a (0..255); null: none.
  const double* colorTransform = nullptr;
  int32_t blendMode = kBlendNone;  // -1: none set
  bool hasScrollRect = false;
  double scrollRect[4] = {};  // x, y, w, h
};

class Renderer {
 public:
  explicit Renderer(RenderBackend& backend);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void beginFrame(int32_t stageWidth, int32_t stageHeight, uint32_t clearRgb = 0);
  void pushObject(const ObjectState& s);
  void popObject();
  void drawList(const DrawList& list);
  // One command of a list (Graphics interleave them with their vector art).
  void drawCommand(const DrawList& list, uint32_t index);
  // A stage bitmap: a textured quad of the bitmap's size at the current object.
  void drawBitmap(rt::Object* bitmap, bool smoothing);
  void endFrame();

  const FrameData& frame() const { return frame_; }
  // The backend handle of a bitmap's texture, 0 when it has none.
  uint32_t textureHandle(rt::Object* bitmap) const;
  // Whether every pixel of the bitmap's texture, as last uploaded, has alpha
  // 255; false when it has none.
  bool textureOpaque(rt::Object* bitmap) const;
  size_t textureCount() const { return textures_.size(); }

 private:
  struct Node {
    double m[6];
    double alpha;
    double ct[8];
    bool hasCT;
    int32_t blend;
    Clip clip;
    bool stencil;
    double clipMatrix[6];
    double clipW, clipH;
  };
  struct Texture {
    rt::Ref<rt::Object> bitmap;
    uint32_t handle;
    int32_t width, height;
    uint64_t version;
    bool opaque;  // every pixel's alpha 255
  };

  RenderBackend& backend_;
  FrameData frame_;
  std::vector<Node> stack_;
  std::unordered_map<const rt::Object*, Texture> textures_;
  // Disposed or oversized bitmaps, reported once.
  std::unordered_map<const rt::Object*, rt::Ref<rt::Object>> refused_;
  // The premultiplied copy of a bitmap being uploaded. Kept between uploads
  // up to kKeptScratchBytes (a 1024 x 1024 texture); a larger one is given
  // back after its upload, or the largest atlas of any song (tens of MB)
  // would stay resident for the rest of the run.
  static constexpr size_t kKeptScratchBytes = size_t(4) << 20;
  // A sweep that frees at least this much texture memory (a state's atlases
  // going at a switch) hands the allocator's free pages back to the system.
  static constexpr size_t kReturnPagesAfterBytes = size_t(16) << 20;
  std::vector<uint8_t> scratch_;
  // Pixels that bitmaps let go after their upload since free pages were
  // last handed back; at least this much at the end of a frame hands them
  // back (a menu's images are a few MB, a stage's a hundred).
  static constexpr size_t kReturnPagesAfterReleasedBytes = size_t(8) << 20;
  size_t releasedBytes_ = 0;

  void sweepTextures();
  uint32_t upload(rt::Object* bitmap, const TextureView& view);

  // The bitmap's texture handle, uploaded when new or changed; `opaque`
  // (when given) tells whether every pixel of it has alpha 255.
  uint32_t texture(rt::Object* bitmap, bool& drawable, bool* opaque = nullptr);
  void setCommon(DrawRecord& r, const Node& n, const double* m) const;
  void stencilRecord(RecordKind kind, const Node& n, const Clip& under);
  // Appends r drawing the quad (0, 0)-(w, h), texture coordinates 0..1.
  void pushQuad(DrawRecord& r, double width, double height);
  void emitCommand(const DrawList& list, const Command& c, const Node& n);
};

}  // namespace platform::gpu

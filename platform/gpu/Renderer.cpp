/*
 * Builds one frame of draw records from a stack of nodes, where the top node holds the transform,
 * alpha, colour transform, blend and clip accumulated from the root down. beginFrame deletes
 * textures no longer needed and pushes an identity root, pushes and pops then bracket each
 * object's draws, and endFrame submits the frame. A draw resolves its textures first, uploading
 * new or changed bitmaps, then appends its geometry and a record carrying a copy of the top node's
 * state. Records refer to geometry by offsets into the frame's shared arrays, so the arrays and
 * the records have to be filled in step.
 */
#include "platform/gpu/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/FreePages.h"
#include "platform/bitmap/PngReader.h"
#include "platform/shader/KitPrograms.h"
#include "platform/shader/TextureSource.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"

namespace platform::gpu {

namespace {

// out = parent followed after local: p -> parent(local(p)).
void concat(const double* parent, const double* local, double* out) {
  // The six results are worked out before the first store, so out may be the same array as either
  // input. With a parent that scales by 2 and moves by 10, a local move of 5 gives tx = 2 * 5 + 10
  // = 20.
  double a = parent[0] * local[0] + parent[2] * local[1];
  double b = parent[1] * local[0] + parent[3] * local[1];
  double c = parent[0] * local[2] + parent[2] * local[3];
  double d = parent[1] * local[2] + parent[3] * local[3];
  double tx = parent[0] * local[4] + parent[2] * local[5] + parent[4];
  double ty = parent[1] * local[4] + parent[3] * local[5] + parent[5];
  out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = tx, out[5] = ty;
}

// The comparison is exact, so a transform that is off by a rounding error still counts as one.
// That costs a little work but does not change the picture.
bool isIdentityCT(const double* ct) {
  return ct[0] == 1 && ct[1] == 1 && ct[2] == 1 && ct[3] == 1 && ct[4] == 0 && ct[5] == 0 && ct[6] == 0 &&
         ct[7] == 0;
}

// Exact round(c * a / 255) for bytes.

// The draw covers with exactly its source colour wherever its alpha is 1:
// the normal blend, and nothing on the chain that could lower or tint it.
bool blendsAsCover(const DrawRecord& r) {
  // An object that set no blend and one that set normal count alike here.
  const bool normal = r.blendMode == kBlendNone || r.blendMode == kBlendNormal;
  return r.kind == RecordKind::Draw && normal && !r.hasColorTransform && r.alpha == 1;
}

// Works on edges rather than sizes: a parent at x 10 with width 20, cut by 0..15, gives x 10 and
// width 5. The parent's stencil depth is carried over by the copy.
Clip intersect(const Clip& parent, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Clip c = parent;
  if (parent.scissor) {
    x0 = std::max(x0, parent.x), y0 = std::max(y0, parent.y);
    x1 = std::min(x1, parent.x + parent.w), y1 = std::min(y1, parent.y + parent.h);
  }
  // Stays true even when nothing is left, so an empty intersection is a scissor of size 0 and not
  // an absent clip. The clamp below keeps disjoint rectangles from giving a negative size.
  c.scissor = true;
  c.x = x0, c.y = y0;
  c.w = std::max(0, x1 - x0), c.h = std::max(0, y1 - y0);
  return c;
}

}  // namespace

Renderer::Renderer(RenderBackend& backend) : backend_(backend) {
  stack_.reserve(64);
}

// Calls into the backend, so the backend has to outlive the renderer.
Renderer::~Renderer() {
  for (auto& [key, t] : textures_) backend_.deleteTexture(t.handle);
}

// A count of 1 means the map's own reference is the last one, so no later draw can ask for that
// bitmap.
void Renderer::sweepTextures() {
  size_t freed = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    TextureView view;
    viewTexture(it->second.bitmap.get(), view);
    if (it->second.bitmap->refCount() == 1 || view.disposed) {
      // The texture's copy, and the pixels when only the renderer held them
      // and they were not let go already.
      const size_t bytes = size_t(it->second.width) * size_t(it->second.height) * 4;
      // An estimate at 4 bytes a pixel: a 1024 x 1024 texture counts 4 MB, or 8 MB when its pixels
      // go with it.
      freed += it->second.bitmap->refCount() == 1 && !view.released ? 2 * bytes : bytes;
      backend_.deleteTexture(it->second.handle);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // An entry lasts as long as someone else holds the bitmap, which keeps its diagnostic from
  // repeating on each draw. The reference also stops a new object from taking the same address and
  // being mistaken for the reported one.
  for (auto it = refused_.begin(); it != refused_.end();) {
    if (it->second->refCount() == 1) it = refused_.erase(it);
    else ++it;
  }
  if (freed >= kReturnPagesAfterBytes) returnFreePages();
}

// The sweep comes before the reset and before any draw, so no record of the new frame can name a
// handle deleted by it.
void Renderer::beginFrame(int32_t w, int32_t h, uint32_t clearRgb) {
  sweepTextures();
  frame_.reset(w, h);
  frame_.clearColor[0] = float((clearRgb >> 16) & 0xFF) / 255.0f;
  frame_.clearColor[1] = float((clearRgb >> 8) & 0xFF) / 255.0f;
  frame_.clearColor[2] = float(clearRgb & 0xFF) / 255.0f;
  frame_.clearColor[3] = 1;
  // Drops nodes left over from an unbalanced walk, so they cannot leak into this frame.
  stack_.clear();
  Node root{};
  root.m[0] = root.m[3] = 1;
  root.alpha = 1;
  root.ct[0] = root.ct[1] = root.ct[2] = root.ct[3] = 1;
  root.blend = kBlendNone;
  stack_.push_back(root);
}

// The new node starts as a copy of its parent, so whatever the object leaves unset is inherited:
// clip, blend and colour transform.
void Renderer::pushObject(const ObjectState& s) {
  const Node& p = stack_.back();
  Node n = p;
  // The copied flag belongs to the parent's own mark. Left set, it would make this object's pop
  // unwrite that mark too early.
  n.stencil = false;
  concat(p.m, s.matrix, n.m);
  n.alpha = p.alpha * s.alpha;
  if (s.colorTransform) {
    const double* l = s.colorTransform;
    // The object's transform first, then the parent's.
    for (int i = 0; i < 4; ++i) {
      // With local multiplier 0.5 and offset 20 under a parent of 0.5 and 10, the result is
      // multiplier 0.25 and offset 20 * 0.5 + 10 = 20.
      n.ct[i] = l[i] * p.ct[i];
      n.ct[4 + i] = l[4 + i] * p.ct[i] + p.ct[4 + i];
    }
    // Tested on the combined result: a local multiplier of 2 under a parent of 0.5 cancels out,
    // and such draws can be marked opaque again.
    n.hasCT = !isIdentityCT(n.ct);
  }
  if (s.blendMode != kBlendNone) n.blend = s.blendMode;
  if (s.hasScrollRect) {
    const double w = s.scrollRect[2], h = s.scrollRect[3];
    const double* m = n.m;
    const double eps = 1e-9;
    // Quarter turns count as aligned too: there a and d vanish instead of b and c.
    const bool axisAligned =
        (std::fabs(m[1]) < eps && std::fabs(m[2]) < eps) || (std::fabs(m[0]) < eps && std::fabs(m[3]) < eps);
    if (axisAligned) {
      double xs[4], ys[4];
      // Taking the minimum and maximum over all four corners handles mirrored and quarter-turned
      // rectangles, where the transformed origin is not the top left corner.
      const double cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
      for (int k = 0; k < 4; ++k) {
        xs[k] = m[0] * cx[k] + m[2] * cy[k] + m[4];
        ys[k] = m[1] * cx[k] + m[3] * cy[k] + m[5];
      }
      auto edge = [](double e) { return rt::roundToInt(e); };
      n.clip = intersect(p.clip, edge(*std::min_element(xs, xs + 4)), edge(*std::min_element(ys, ys + 4)),
                         edge(*std::max_element(xs, xs + 4)), edge(*std::max_element(ys, ys + 4)));
    } else if (p.clip.stencilDepth < 255) {
      // The mark is recorded under the parent's clip and before the depth goes up, so the subtree
      // tests one level deeper than the mark itself. The depth is a byte, which is why the branch
      // stops at 255.
      n.stencil = true;
      // Saved before the scroll shift below, because the clip quad starts at the unshifted origin,
      // and the pop needs the same matrix to unwrite the same pixels.
      std::memcpy(n.clipMatrix, m, sizeof n.clipMatrix);
      n.clipW = w, n.clipH = h;
      stencilRecord(RecordKind::StencilPush, n, p.clip);
      n.clip.stencilDepth = uint8_t(p.clip.stencilDepth + 1);
    }
    const double shift[6] = {1, 0, 0, 1, -s.scrollRect[0], -s.scrollRect[1]};
    double shifted[6];
    // The shift is applied in local space, before the object's own transform: with a scroll x of
    // 30, content at x 30 lands on the object's origin.
    concat(n.m, shift, shifted);
    std::memcpy(n.m, shifted, sizeof shifted);
  }
  stack_.push_back(n);
}

void Renderer::popObject() {
  // The root stays on the stack, so stack_.back() is valid for draws and surplus pops do nothing.
  if (stack_.size() <= 1) return;
  // A copy, since pop_back destroys the node. After it, the top is the parent again, whose clip is
  // the one the push was recorded under.
  const Node n = stack_.back();
  stack_.pop_back();
  if (n.stencil) stencilRecord(RecordKind::StencilPop, n, stack_.back().clip);
}

void Renderer::setCommon(DrawRecord& r, const Node& n, const double* m) const {
  // Projection (stage pixels, top-left origin, to clip space) x world.
  const double sx = frame_.width > 0 ? 2.0 / frame_.width : 0, sy = frame_.height > 0 ? -2.0 / frame_.height : 0;
  float* o = r.matrix;
  std::fill(o, o + 16, 0.0f);
  // Column-major, with the translation in 12 and 13. For a stage 800 wide sx is 0.0025, so x 0,
  // 400 and 800 map to -1, 0 and 1; sy is negative, which puts y 0 at +1. A stage without size
  // gives scale 0 instead of a division by zero.
  o[0] = float(m[0] * sx), o[1] = float(m[1] * sy);
  o[4] = float(m[2] * sx), o[5] = float(m[3] * sy);
  o[10] = 1;
  o[12] = float(m[4] * sx - 1), o[13] = float(m[5] * sy + 1);
  o[15] = 1;
  r.alpha = float(n.alpha);
  for (int i = 0; i < 4; ++i) {
    r.colorMultiplier[i] = float(n.ct[i]);
    r.colorOffset[i] = float(n.ct[4 + i]);
  }
  r.hasColorTransform = n.hasCT;
  r.clip = n.clip;
}

void Renderer::stencilRecord(RecordKind kind, const Node& n, const Clip& under) {
  DrawRecord r;
  r.kind = kind;
  r.program = &solidProgram();
  setCommon(r, n, n.clipMatrix);
  // Replaces the clip setCommon took from the node: at a pop that clip already has the raised
  // depth, while the mark must be unwritten at the depth it was written under.
  r.clip = under;
  pushQuad(r, n.clipW, n.clipH);
}

// Writes four corners of x, y, u, v and no indices. The record is copied into the frame here, so
// the caller has to fill in its other fields beforehand.
void Renderer::pushQuad(DrawRecord& r, double width, double height) {
  r.firstFloat = uint32_t(frame_.vertices.size());
  r.vertexCount = 4;
  r.indexCount = 6;
  const float w = float(width), h = float(height);
  const float v[16] = {0, 0, 0, 0, w, 0, 1, 0, w, h, 1, 1, 0, h, 0, 1};
  frame_.vertices.insert(frame_.vertices.end(), v, v + 16);
  frame_.records.push_back(r);
}

// Returns 0 in two cases that drawable tells apart: without a bitmap or texture source the draw
// goes on untextured, while a refused bitmap cancels the draw.
uint32_t Renderer::texture(rt::Object* bitmap, bool& drawable, bool* opaque) {
  drawable = true;
  if (opaque) *opaque = false;
  TextureView view;
  TextureSource* source = bitmap ? viewTexture(bitmap, view) : nullptr;
  if (!source) return 0;
  const int32_t maxSize = backend_.maxTextureSize();
  const bool oversized = maxSize > 0 && (view.width > maxSize || view.height > maxSize);
  // Missing pixels alone do not refuse a bitmap: once released after an upload it has none, yet
  // its texture is still good.
  if (view.disposed || oversized || (!view.pixels && !view.released) || view.width <= 0 || view.height <= 0) {
    drawable = false;
    if (refused_.emplace(bitmap, rt::Ref<rt::Object>(bitmap)).second) {
      GX_TRACE(view.disposed ? "a disposed bitmap draws nothing"
                             : (oversized ? "a bitmap over the largest texture size draws nothing"
                                          : "an empty bitmap draws nothing"));
    }
    return 0;
  }
  auto it = textures_.find(bitmap);
  if (it != textures_.end() && it->second.version == view.version) {
    if (opaque) *opaque = it->second.opaque;
    return it->second.handle;
  }
  const uint32_t handle = upload(bitmap, source->uploadView());
  // Looked up again because the upload has just written the flag into the map entry.
  if (opaque) *opaque = textureOpaque(bitmap);
  // The texture holds the pixels now; a bitmap that can decode them again
  // lets its own copy go.
  releasedBytes_ += source->uploaded();
  // Swapping with an empty vector gives the memory back, which clear() would not do. It must
  // follow the upload, which reads from this buffer.
  if (scratch_.capacity() > kKeptScratchBytes) std::vector<uint8_t>().swap(scratch_);
  return handle;
}

// Makes or refreshes the bitmap's texture from its pixels, premultiplied.
// A source already in the upload's form (a decoded image) goes as it is.
uint32_t Renderer::upload(rt::Object* bitmap, const TextureView& view) {
  auto it = textures_.find(bitmap);
  const uint8_t* rgba = view.premultiplied;
  bool opaque = view.opaque;
  if (!rgba) {
    const size_t count = size_t(view.width) * size_t(view.height);
    scratch_.resize(count * 4);
    uint8_t* out = scratch_.data();
    // The alphas and-ed together are 255 exactly when every one is.
    uint32_t allAlphas = 0xFF;
    // Source pixels are packed with alpha in the top byte, then red, green and blue; the output is
    // bytes in r, g, b, a order. A red of 200 at alpha 128 becomes 100.
    for (size_t i = 0; i < count; ++i, out += 4) {
      uint32_t p = view.pixels[i], a = p >> 24;
      out[0] = png::premultiply((p >> 16) & 0xFF, a);
      out[1] = png::premultiply((p >> 8) & 0xFF, a);
      out[2] = png::premultiply(p & 0xFF, a);
      out[3] = uint8_t(a);
      allAlphas &= a;
    }
    opaque = allAlphas == 0xFF;
    rgba = scratch_.data();
  }
  if (it == textures_.end()) {
    uint32_t h = backend_.createTexture(view.width, view.height, rgba);
    textures_.emplace(bitmap,
                      Texture{rt::Ref<rt::Object>(bitmap), h, view.width, view.height, view.version, opaque});
    return h;
  }
  Texture& t = it->second;
  t.opaque = opaque;
  // An equal size keeps the handle and replaces the pixels. Another size needs a new texture, so
  // the handle may change and callers must use the returned one.
  if (t.width == view.width && t.height == view.height) {
    backend_.updateTexture(t.handle, view.width, view.height, rgba);
  } else {
    backend_.deleteTexture(t.handle);
    t.handle = backend_.createTexture(view.width, view.height, rgba);
    t.width = view.width, t.height = view.height;
  }
  // Set once the pixels are in place; until the bitmap's version moves again, texture() returns
  // the handle without uploading.
  t.version = view.version;
  return t.handle;
}

uint32_t Renderer::textureHandle(rt::Object* bitmap) const {
  auto it = textures_.find(bitmap);
  return it == textures_.end() ? 0 : it->second.handle;
}

bool Renderer::textureOpaque(rt::Object* bitmap) const {
  auto it = textures_.find(bitmap);
  return it != textures_.end() && it->second.opaque;
}

void Renderer::emitCommand(const DrawList& list, const Command& c, const Node& n) {
  const FillSnapshot& f = list.fills[c.fill];
  DrawRecord r;
  r.program = f.program;
  r.blendMode = c.blend == kBlendInherit ? n.blend : c.blend;
  r.blend = blendStateFor(r.blendMode);
  setCommon(r, n, n.m);
  bool inputOpaque = false;
  for (uint8_t i = 0; i < f.inputCount; ++i) {
    // Textures are resolved before anything is appended to the frame, so a cancelled draw leaves
    // no stray vertices or uniforms behind.
    bool drawable = true;
    r.textures[i] = texture(f.inputs[i].get(), drawable, i == 0 ? &inputOpaque : nullptr);
    if (!drawable) return;
    r.filters[i] = f.filters[i];
  }
  r.textureCount = f.inputCount;
  r.repeat = f.repeat;
  r.textureSize[0] = float(f.textureWidth);
  r.textureSize[1] = float(f.textureHeight);
  // Counted in floats; a command with stride 0 uses the program's own.
  r.stride = c.stride ? c.stride : uint32_t(f.program->stride);
  r.vertexCount = c.vertexCount;
  r.firstFloat = uint32_t(frame_.vertices.size());
  const float* src = list.vertices.data() + c.firstFloat;
  frame_.vertices.insert(frame_.vertices.end(), src, src + size_t(c.vertexCount) * r.stride);
  if (c.kind == CommandKind::Triangles) {
    r.quads = false;
    r.firstIndex = uint32_t(frame_.indices.size());
    r.indexCount = c.indexCount;
    const uint32_t* ix = list.indices.data() + c.firstIndex;
    frame_.indices.insert(frame_.indices.end(), ix, ix + c.indexCount);
  } else {
    // Each four vertices make a quad of two triangles: 12 vertices give 18 indices. No index data
    // is appended for them.
    r.indexCount = c.vertexCount / 4 * 6;
  }
  // The place of this draw's author values in the frame's array, which ProgramVariants::variantOf
  // adds a uniform's arenaOffset to.
  r.uniformOffset = uint32_t(frame_.uniforms.size());
  const int nu = f.program->authorUniformFloats;
  if (nu > 0) {
    const float* u = list.uniforms.data() + f.uniformOffset;
    frame_.uniforms.insert(frame_.uniforms.end(), u, u + nu);
  }
  if (c.kind == CommandKind::SolidRects) {
    // The fill colour under the chain's colour transform and alpha, premultiplied.
    const double ch[3] = {double((f.rgb >> 16) & 0xFF), double((f.rgb >> 8) & 0xFF), double(f.rgb & 0xFF)};
    // The colour transform is applied and clamped on the 0..255 scale, and the chain alpha
    // multiplies afterwards. A fill alpha of 0.5 under chain alpha 0.5 and no transform gives
    // 0.25, and full red is then stored as 0.25.
    double a = std::clamp(f.alpha * 255 * n.ct[3] + n.ct[7], 0.0, 255.0) / 255 * n.alpha;
    for (int i = 0; i < 3; ++i) r.color[i] = float(std::clamp(ch[i] * n.ct[i] + n.ct[4 + i], 0.0, 255.0) / 255 * a);
    r.color[3] = float(a);
  }
  // Only the two fills whose output alpha is known: a shader's quads that
  // declared it is their one input's, and a solid colour.
  const bool declaredCover = c.kind == CommandKind::Quads && f.outputAlphaIsInputAlpha && f.inputCount == 1 &&
                             inputOpaque;
  const bool solidCover = c.kind == CommandKind::SolidRects && r.color[3] == 1;
  r.opaque = blendsAsCover(r) && (declaredCover || solidCover);
  frame_.records.push_back(r);
}

void Renderer::drawList(const DrawList& list) {
  const Node& n = stack_.back();
  for (const Command& c : list.commands) emitCommand(list, c, n);
}

// An index past the end draws nothing.
void Renderer::drawCommand(const DrawList& list, uint32_t index) {
  if (index < list.commands.size()) emitCommand(list, list.commands[index], stack_.back());
}

// The bitmap's size in pixels is the quad's size in local units, so scaling comes from the node's
// matrix alone.
void Renderer::drawBitmap(rt::Object* bitmap, bool smoothing) {
  TextureView view;
  if (!bitmap || !viewTexture(bitmap, view)) return;
  const Node& n = stack_.back();
  DrawRecord r;
  r.program = &bitmapProgram();
  r.blendMode = n.blend;
  r.blend = blendStateFor(n.blend);
  setCommon(r, n, n.m);
  bool drawable = true, opaque = false;
  r.textures[0] = texture(bitmap, drawable, &opaque);
  if (!drawable) return;
  // The kit's program gives the texture times the chain alpha.
  r.opaque = opaque && blendsAsCover(r);
  r.filters[0] = smoothing ? ShaderFilter::LINEAR : ShaderFilter::NEAREST;
  r.textureCount = 1;
  r.textureSize[0] = float(view.width), r.textureSize[1] = float(view.height);
  pushQuad(r, view.width, view.height);
}

// The count carries over between frames until it reaches the threshold: three frames releasing 3
// MB each hand pages back after the third, at 9 MB, and the count starts again at 0.
void Renderer::endFrame() {
  backend_.submit(frame_);
  // A state's first frame lets its decoded images go as it uploads them.
  if (releasedBytes_ >= kReturnPagesAfterReleasedBytes) {
    returnFreePages();
    releasedBytes_ = 0;
  }
}

}  // namespace platform::gpu

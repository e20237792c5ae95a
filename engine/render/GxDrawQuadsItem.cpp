/*
 * Collects textured quads in flat arrays and passes them to the camera's canvas as one shader fill
 * and one quad draw. The expected cycle is reset, an optional reserve, quads appended through the
 * inline addQuad, then render, which points the shader's parameters at the item's own arrays.
 * Colour arrays grow only while colored or hasColorOffsets is set, so both flags have to be
 * settled before the first quad and keep their values until render.
 */
#include "engine/render/GxDrawQuadsItem.h"

#include <algorithm>
#include <vector>

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/GxMatrix.h"
#include "engine/render/GxCamera.h"
#include "platform/bitmap/Graphics.h"
#include "platform/geom/ColorTransform.h"
#include "runtime/Diagnostics.h"

namespace gx {

namespace {

// Graphics reported once each; kept alive so that a new graphic at the same
// address is not taken for an old one.
std::vector<rt::Ref<GxGraphic>>& reported() {
  static std::vector<rt::Ref<GxGraphic>> list;
  return list;
}

// The graphic must not be null, as the message reads its key. The search is linear, over graphics
// already reported.
void reportDestroyed(GxGraphic* g) {
  auto& list = reported();
  if (std::any_of(list.begin(), list.end(), [g](const rt::Ref<GxGraphic>& r) { return r.get() == g; })) return;
  list.emplace_back(g);
  GX_TRACE("Skipped a draw batch of a destroyed graphic " + (g->key ? "\"" + *g->key + "\"" : std::string("(no key)")));
}

// The one-element array of a boolean uniform, made on first use (an engine
// shader has its two from its construction).
void setFlag(platform::ShaderParameter* p, bool v) {
  if (!p) return;
  rt::Array* a = p->value.as<rt::Array>();
  if (!a) {
    rt::Ref<rt::Array> made = rt::newArray();
    p->value = rt::Value(made);
    a = made.get();
  }
  // The existing element is overwritten in place, so repeated draws with one shader make no new
  // array.
  if (a->items.empty()) a->items.emplace_back(v);
  else a->items[0] = rt::Value(v);
}

}  // namespace

// Also lets go of the graphics the list kept alive.
void GxDrawQuadsItem::resetReports() { reported().clear(); }

void GxDrawQuadsItem::construct() {
  GxDrawBaseItem::construct();
  type = GxDrawItemType::TILES;
  rects = rt::New<platform::FloatVector>();
  transforms = rt::New<platform::FloatVector>();
  alphas = rt::New<platform::FloatVector>();
}

// Counts are totals, not additions: 10 quads ask for room for 40 region values, 60 matrix values
// and 40 alphas.
void GxDrawQuadsItem::reserve(int32_t quads) {
  if (quads <= 0 || !rects || !transforms || !alphas) return;
  rects->data.reserve(size_t(quads) * 4);
  transforms->data.reserve(size_t(quads) * 6);
  alphas->data.reserve(size_t(quads) * VERTICES_PER_QUAD);
}

// Clearing a vector keeps its capacity. The alpha flag has to return to true here, or one
// translucent quad would mark every later batch too.
void GxDrawQuadsItem::reset() {
  GxDrawBaseItem::reset();
  alphasAllOne_ = true;
  if (rects) rects->data.clear();
  if (transforms) transforms->data.clear();
  if (alphas) alphas->data.clear();
  if (colorMultipliers) colorMultipliers->data.clear();
  if (colorOffsets) colorOffsets->data.clear();
}

// addQuad uses the arrays unchecked, so a disposed item can take no quads until it is constructed
// again.
void GxDrawQuadsItem::dispose() {
  GxDrawBaseItem::dispose();
  rects = nullptr;
  transforms = nullptr;
  alphas = nullptr;
  colorMultipliers = nullptr;
  colorOffsets = nullptr;
}

namespace {
// Room for n more values at the end, to be written in full: one resize per
// array instead of a library copy of a few values, or a call per value.
double* grow(std::vector<double>& v, size_t n) {
  // The old size is kept as an index because resize may move the storage; the pointer is taken
  // afterwards.
  const size_t at = v.size();
  v.resize(at + n);
  return v.data() + at;
}
}  // namespace

// A quad without a transform still adds neutral values, which keeps both arrays in step with the
// quads: the third quad starts at index 32 in each.
void GxDrawQuadsItem::addColors(const platform::ColorTransform* transform) {
  if (!colorMultipliers) colorMultipliers = rt::New<platform::FloatVector>();
  if (!colorOffsets) colorOffsets = rt::New<platform::FloatVector>();
  // The alpha multiplier travels in the alphas.
  const double mr = transform ? transform->redMultiplier : 1.0, mg = transform ? transform->greenMultiplier : 1.0,
               mb = transform ? transform->blueMultiplier : 1.0;
  const double orr = transform ? transform->redOffset : 0.0, og = transform ? transform->greenOffset : 0.0,
               ob = transform ? transform->blueOffset : 0.0, oa = transform ? transform->alphaOffset : 0.0;
  double* m = grow(colorMultipliers->data, 4 * VERTICES_PER_QUAD);
  double* o = grow(colorOffsets->data, 4 * VERTICES_PER_QUAD);
  for (int i = 0; i < VERTICES_PER_QUAD; ++i, m += 4, o += 4) {
    m[0] = mr, m[1] = mg, m[2] = mb, m[3] = 1.0;
    o[0] = orr, o[1] = og, o[2] = ob, o[3] = oa;
  }
}

void GxDrawQuadsItem::render(GxCamera* camera) {
  if (!rects || rects->data.empty() || !graphics || !camera) return;
  // The item's own shader comes before the graphic's.
  GxGraphicsShader* s = shader ? shader.get() : dynamic_cast<GxGraphicsShader*>(graphics->shader.get());
  if (!s || graphics->destroyed() || !graphics->bitmap || graphics->bitmap->disposed()) {
    reportDestroyed(graphics.get());
    return;
  }
  platform::Graphics* g = camera->canvasGraphics();
  if (!g) return;
  if (platform::ShaderInput* in = s->bitmap()) {
    in->input = graphics->bitmap;
    in->filter = camera->antialiasing || antialiasing ? platform::ShaderFilter::LINEAR : platform::ShaderFilter::NEAREST;
  }
  const bool colorTransform = colored || hasColorOffsets;
  if (platform::ShaderParameter* p = s->alpha()) p->value = rt::Value(alphas);
  // Without a colour transform both parameters keep their earlier values; the engine's program
  // reads them only when hasColorTransform is true.
  if (colorTransform) {
    if (platform::ShaderParameter* p = s->colorMultiplier()) p->value = rt::Value(colorMultipliers);
    if (platform::ShaderParameter* p = s->colorOffset()) p->value = rt::Value(colorOffsets);
  }
  setFlag(s->hasTransform(), true);
  setFlag(s->hasColorTransform(), colorTransform);
  // Set on every draw: items sharing one shader must not inherit it.
  s->outputAlphaIsTextureAlpha = alphasAllOne_ && !colorTransform && s->runsEngineProgram();
  // Written for each batch, NORMAL included, so that an earlier item's blend does not carry over.
  g->overrideBlendMode(blend.value_or(platform::BlendMode::NORMAL));
  g->beginShaderFill(rt::Ref<platform::Shader>(s));
  g->drawQuads(rects, nullptr, transforms);
  // Batches that returned early are not counted.
  ++drawCalls;
}

GX_DEFINE_CLASS(GxDrawQuadsItem, "gx.graphics.tile.GxDrawQuadsItem") {
  c.field("shader", &GxDrawQuadsItem::shader)
      .field("rects", &GxDrawQuadsItem::rects)
      .field("transforms", &GxDrawQuadsItem::transforms)
      .field("alphas", &GxDrawQuadsItem::alphas)
      .field("colorMultipliers", &GxDrawQuadsItem::colorMultipliers)
      .field("colorOffsets", &GxDrawQuadsItem::colorOffsets)
      .staticGetter("VERTICES_PER_QUAD", [] { return VERTICES_PER_QUAD; })
      .constructor<>();
}

}  // namespace gx

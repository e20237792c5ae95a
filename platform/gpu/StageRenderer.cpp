/*
 * Walks the display tree once a frame and replays it on a Renderer as nested pushes, draws and
 * pops. An object's graphics come first, then its bitmap, then its children, so later ones lie on
 * top. Vector art is drawn into a bitmap at its on-screen scale, kept per Graphics, and then shown
 * as a textured quad. The installer picks the backend and hooks the walk into the application.
 */
#include "platform/gpu/StageRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/shader/RenderContent.h"

namespace platform::gpu {

namespace {
// The largest side of a vector art texture.
constexpr double kMaxVectorSide = 4096;
}  // namespace

// The renderer keeps a reference to the backend, so backend_ must be initialised first; the
// members' declaration order decides that, not the order written here.
StageRenderer::StageRenderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), renderer_(std::make_unique<Renderer>(*backend_)) {}

// The renderer's destructor deletes its textures through the backend, so it has to go while
// backend_ is alive.
StageRenderer::~StageRenderer() {
  vectors_.clear();
  renderer_.reset();
}

void StageRenderer::render(DisplayObject& root, int32_t width, int32_t height) {
  // Vector textures of Graphics nobody else holds go.
  for (auto it = vectors_.begin(); it != vectors_.end();) {
    // Done before beginFrame on purpose: dropping an entry leaves its bitmap held by the renderer
    // alone, and the sweep there then deletes the texture in the same frame.
    if (it->second.owner->refCount() == 1) it = vectors_.erase(it);
    else ++it;
  }
  renderer_->beginFrame(width, height, background);
  walk(root, Affine{});
  renderer_->endFrame();
}

// An invisible object skips its whole subtree. world repeats the concatenation the renderer does
// itself, because the vector art needs the on-screen scale.
void StageRenderer::walk(DisplayObject& o, const Affine& parent) {
  if (!o.visible) return;
  ObjectState s;
  const Affine local = o.localTransform();
  s.matrix[0] = local.a, s.matrix[1] = local.b, s.matrix[2] = local.c;
  s.matrix[3] = local.d, s.matrix[4] = local.tx, s.matrix[5] = local.ty;
  s.alpha = o.alpha;
  // Lives outside the branch because s points into it until pushObject has read it.
  double ct[8];
  if (const ColorTransform* c = o.colorTransform.get()) {
    const double v[8] = {c->redMultiplier, c->greenMultiplier, c->blueMultiplier, c->alphaMultiplier,
                         c->redOffset,     c->greenOffset,     c->blueOffset,     c->alphaOffset};
    std::copy(v, v + 8, ct);
    s.colorTransform = ct;
  }
  int32_t blend = blendModeIndex(o.blendMode.c_str());
  // Normal is passed on as unset, so such an object takes its parent's blend instead of overriding
  // it.
  s.blendMode = blend == kBlendNormal ? kBlendNone : blend;
  Affine world = parent * local;
  if (const Rectangle* r = o.scrollRect.get()) {
    s.hasScrollRect = true;
    s.scrollRect[0] = r->x, s.scrollRect[1] = r->y, s.scrollRect[2] = r->width, s.scrollRect[3] = r->height;
    world = world * Affine::translation(-r->x, -r->y);
  }
  renderer_->pushObject(s);
  if (auto* content = dynamic_cast<const RenderContent*>(&o)) {
    if (const Graphics* g = content->renderGraphics()) drawGraphics(*g, world);
    bool smoothing = false;
    if (BitmapData* b = content->renderBitmap(smoothing)) drawBitmapAt(*content, b, smoothing);
  }
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&o)) {
    // A copy of the child list would allocate; the walk does not change the tree.
    for (const auto& child : container->children())
      if (child) walk(*child, world);
  }
  renderer_->popObject();
}

// An offset becomes one more pushed object, since a bitmap quad starts at the current origin.
void StageRenderer::drawBitmapAt(const RenderContent& content, BitmapData* bitmap, bool smoothing) {
  double ox = 0, oy = 0;
  content.renderBitmapOffset(ox, oy);
  if (ox == 0 && oy == 0) {
    renderer_->drawBitmap(bitmap, smoothing);
    return;
  }
  ObjectState shift;
  shift.matrix[4] = ox, shift.matrix[5] = oy;
  renderer_->pushObject(shift);
  renderer_->drawBitmap(bitmap, smoothing);
  renderer_->popObject();
}

// The vector art is a single texture, drawn at the place of the first command that is not a GPU
// draw. GPU draws before that command lie under it, later ones over it.
void StageRenderer::drawGraphics(const Graphics& g, const Affine& world) {
  const DrawList& list = g.drawList();
  const bool art = g.hasVectorArt();
  bool artDrawn = false;
  for (const auto& cmd : g.commands()) {
    if (const auto* gpuDraw = std::get_if<gfx::GpuDraw>(&cmd)) {
      if (art && gpuDraw->solid) continue;  // the rectangles are in the vector art
      renderer_->drawCommand(list, gpuDraw->command);
    } else if (art && !artDrawn) {
      drawVectorArt(g, world);
      artDrawn = true;
    }
  }
}

void StageRenderer::drawVectorArt(const Graphics& g, const Affine& world) {
  const gfx::Extent e = g.extent();
  if (e.empty) return;
  // The lengths of the world's axes, so rotation is left to the quad: a quarter turn at scale 2
  // has a = 0, b = 2 and gives 2. The lower bound keeps the divisions by scale below finite.
  const double sx = std::max(std::hypot(world.a, world.b), 1e-6), sy = std::max(std::hypot(world.c, world.d), 1e-6);
  VectorTexture& vt = vectors_[&g];
  if (!vt.owner || vt.changes != g.changes() || vt.scaleX != sx || vt.scaleY != sy) {
    // Keeps the Graphics alive, so its address, the map's key, cannot pass to another object while
    // the entry exists.
    vt.owner = rt::Ref<rt::Object>(const_cast<Graphics*>(&g));
    // The 2 extra pixels leave a border for smoothed edges. An extent of 0.5..10.2 at scale 2 is
    // 19.4 wide, so 20 + 2 = 22 pixels, starting at floor(1) - 1 = 0.
    const int32_t w = int32_t(std::min(std::ceil((e.x1 - e.x0) * sx) + 2, kMaxVectorSide));
    const int32_t h = int32_t(std::min(std::ceil((e.y1 - e.y0) * sy) + 2, kMaxVectorSide));
    // A redraw makes a new bitmap; the old one's texture goes at the next frame's sweep.
    vt.bitmap = rt::New<BitmapData>(w, h, true, 0);
    vt.x = std::floor(e.x0 * sx) - 1, vt.y = std::floor(e.y0 * sy) - 1;
    g.drawInto(*vt.bitmap, Affine{sx, 0, 0, sy, -vt.x, -vt.y}, nullptr, BlendMode::NORMAL, PixelRect{0, 0, w, h});
    vt.changes = g.changes();
    vt.scaleX = sx, vt.scaleY = sy;
  }
  // Back to the object's space: the texture's pixels are 1 / scale wide.
  ObjectState s;
  s.matrix[0] = 1 / sx, s.matrix[3] = 1 / sy, s.matrix[4] = vt.x / sx, s.matrix[5] = vt.y / sy;
  renderer_->pushObject(s);
  renderer_->drawBitmap(vt.bitmap.get(), true);
  renderer_->popObject();
}

std::shared_ptr<StageRenderer> installStageRenderer(Application& app, Stage& stage, uint32_t background) {
  std::unique_ptr<RenderBackend> backend;
  // headless() is tested first, so a headless run makes no texture size query.
  if (app.headless() || queryMaxTextureSize() == 0) backend = std::make_unique<RecordingBackend>();
  else backend = std::make_unique<GlBackend>();
  auto r = std::make_shared<StageRenderer>(std::move(backend));
  r->background = background & 0xFFFFFF;
  Stage* target = &stage;
  // The hook shares ownership of the renderer but holds the stage by plain pointer, so the stage
  // must outlive the hook.
  app.setRenderHook([r, target] { r->render(*target, target->get_stageWidth(), target->get_stageHeight()); });
  return r;
}

}  // namespace platform::gpu

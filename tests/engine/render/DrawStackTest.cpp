// The camera's draw stack on the platform layer's recording back end:
// batching, the per-quad arrays, the kit calls of each item, the shared free
// list, and the background, flash and fade fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxGraphicsShader.h"
#include "platform/bitmap/Graphics.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/Renderer.h"
#include "platform/shader/BlendTable.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/DrawFixture.h"
#include "tests/engine/render/access/GxCameraAccess.h"
#include "tests/engine/render/access/GxDrawQuadsItemAccess.h"

using gx::GxCamera;
using gx::GxDrawQuadsItem;
using gx::GxMatrix;
using gxtest::CameraAccess;
using gxtest::QuadsItemAccess;
using platform::BlendMode;
using platform::ColorTransform;
using namespace platform::gpu;

namespace {

// The optional arguments of one drawPixels call. A default-made value is the plain case: no
// transform, no blend, no smoothing, no shader. An absent blend is not the same as NORMAL, since
// the two do not share an item.
struct Queued {
  rt::Ref<ColorTransform> transform;
  std::optional<BlendMode> blend;
  bool smoothing = false;
  rt::Ref<gx::GxGraphicsShader> shader;
};

// Tests queue quads on a camera and check the result at one of three depths: the items on the draw
// stack, the canvas's draw list after runFrame, or the recorded frame after record.
class DrawStack : public gxtest::DrawTest {
 protected:
  // Declared before the renderer, which is constructed from it: members are built in declaration
  // order.
  RecordingBackend backend;
  Renderer renderer{backend};
  GxMatrix matrix;  // identity

  // The camera also goes into cameras_, so the fixture keeps its own reference beside the one the
  // test holds.
  rt::Ref<GxCamera> cam(int32_t w = 640, int32_t h = 360) {
    cameras_.push_back(camera(w, h));
    return cameras_.back();
  }

  // Uses the fixture's one matrix, so a test that changes it changes the placement of every quad
  // it queues afterwards.
  void queue(GxCamera& c, const rt::Ref<gx::GxFrame>& f, const Queued& q = {}) {
    c.drawPixels(f, nullptr, matrix, q.transform, q.blend, q.smoothing, q.shader);
  }

  static std::vector<int> quadCounts(const GxCamera& c) {
    std::vector<int> out;
    for (auto* i : items(c)) out.push_back(i->quadCount());
    return out;
  }

  // A reference into the canvas, not a copy. runFrame clears that canvas first, so read the list
  // before running another frame on the same camera.
  const DrawList& drawList(GxCamera& c) { return c.canvasGraphics()->drawList(); }

  // The canvas's draw list as one frame of the recording back end.
  const FrameData& record(GxCamera& c, const ObjectState& chain = {}) {
    // The chain state is pushed around the list, as a parent display object's state would be, so a
    // test can fade everything from outside the camera. The result refers to the back end's last
    // frame: finish with it before recording again.
    renderer.beginFrame(640, 360);
    renderer.pushObject(chain);
    renderer.drawList(drawList(c));
    renderer.popObject();
    renderer.endFrame();
    return backend.last;
  }

  // The front end's passes for one camera.
  static void runFrame(GxCamera& c, const std::function<void()>& draw) {
    // Both the stack and the canvas are emptied first; otherwise the last frame's items and
    // commands would be counted with this one's.
    c.clearDrawStack();
    c.canvasGraphics()->clear();
    // The packed colour is 0xAARRGGBB, and fill takes its parts separately: 0x40FF0000 becomes rgb
    // 0xFF0000 with alpha 64 / 255, about 0.251.
    const uint32_t bg = c.bgColor.pixel();
    c.fill(gx::GxColor(int32_t(bg & 0xFFFFFF)), c.useBgAlphaBlending, (bg >> 24) / 255.0);
    // The order matters: draw only queues items, render turns them into canvas commands over the
    // background, and drawFX appends flash and fade last so that they lie on top.
    draw();
    c.render();
    c.drawFX();
  }
};

Queued tinted(rt::Ref<ColorTransform> t) {
  Queued q;
  q.transform = std::move(t);
  return q;
}
Queued blended(BlendMode b) {
  Queued q;
  q.blend = b;
  return q;
}
Queued smoothed() {
  Queued q;
  q.smoothing = true;
  return q;
}
Queued shaded(rt::Ref<gx::GxGraphicsShader> s) {
  Queued q;
  q.shader = std::move(s);
  return q;
}

// Multipliers come first, then offsets, both in the order red, green, blue, alpha. With four
// arguments the offsets stay 0.
rt::Ref<ColorTransform> transform(double rm, double gm, double bm, double am, double ro = 0, double go = 0,
                                  double bo = 0, double ao = 0) {
  return rt::New<ColorTransform>(rm, gm, bm, am, ro, go, bo, ao);
}

}  // namespace

// A quad can join only the item last started. The fifth quad has the first item's graphic, but
// joining it there would draw it beneath the two fb quads, so it gets an item of its own and the
// counts are 2, 2, 1.
TEST_F(DrawStack, ConsecutiveQuadsOfOneStateShareAnItemAndNeverMergeBackwards) {
  auto a = graphic(16, 16), b = graphic(16, 16);
  auto fa = frame(a), fb = frame(b);
  auto c = cam();
  for (const auto& f : {fa, fa, fb, fb, fa}) queue(*c, f);
  EXPECT_EQ(quadCounts(*c), (std::vector<int>{2, 2, 1}));
  auto list = items(*c);
  EXPECT_NE(list[2], list[0]);
  EXPECT_EQ(list[0]->graphics.get(), a.get());
  EXPECT_EQ(list[2]->graphics.get(), a.get());
  // Despite its name, _headTiles points at the newest quads item, here the third, and not at the
  // first of the stack.
  EXPECT_EQ(CameraAccess::_headTiles(*c), list[2]);
  EXPECT_EQ(CameraAccess::_currentDrawItem(*c), list[2]);
}

// Each row queues two quads and counts the items: 1 means the second joined the first, 2 means a
// difference in state split them.
TEST_F(DrawStack, WhatStartsANewItem) {
  auto g = graphic(16, 16);
  auto f = frame(g);
  // Two shaders made the same way still differ, because what counts is the shader object and not
  // its source.
  auto shaderA = rt::New<gx::GxGraphicsShader>(), shaderB = rt::New<gx::GxGraphicsShader>();
  struct Row {
    const char* what;
    Queued first, second;
    size_t items;
  };
  const Row rows[] = {
      {"alpha-only colour transform", {}, tinted(transform(1, 1, 1, 0.5)), 1},
      {"red multiplier 0.5", {}, tinted(transform(0.5, 1, 1, 1)), 2},
      {"colour offset", {}, tinted(transform(1, 1, 1, 1, 0, 0, 0, 10)), 2},
      {"blend ADD", {}, blended(BlendMode::ADD), 2},
      {"blend NORMAL is not none", {}, blended(BlendMode::NORMAL), 2},
      {"antialiasing", {}, smoothed(), 2},
      {"another shader", shaded(shaderA), shaded(shaderB), 2},
      {"one shader object", shaded(shaderA), shaded(shaderA), 1},
      {"same blend ADD", blended(BlendMode::ADD), blended(BlendMode::ADD), 1},
  };
  for (const Row& r : rows) {
    // A new camera for each row, so that the first quad finds no item left by the row before.
    auto c = cam();
    queue(*c, f, r.first);
    queue(*c, f, r.second);
    EXPECT_EQ(items(*c).size(), r.items) << r.what;
  }
}

// Sizes per quad: 4 rect values, 6 matrix values, 4 alphas (one a corner) and 16 each of
// multipliers and offsets (four channels a corner). Three quads therefore give 12, 18, 12, 48 and
// 48.
TEST_F(DrawStack, QuadArraysHoldTheRegionMatrixAlphasAndOnlyColouredItemsColours) {
  auto g = graphic(64, 32);
  auto f = frame(g, 8, 4, 20, 10);
  auto c = cam();
  matrix.setTo(2, 0.5, -0.5, 3, 100, 50);
  auto red = transform(0.5, 1, 1, 0.25, 10, 20, 30, 40);
  for (int i = 0; i < 3; ++i) queue(*c, f, tinted(red));
  auto coloured = items(*c).at(0);
  EXPECT_TRUE(coloured->colored);
  EXPECT_TRUE(coloured->hasColorOffsets);
  using Q = QuadsItemAccess;
  EXPECT_EQ(Q::rects(*coloured)->data, (std::vector<double>{8, 4, 20, 10, 8, 4, 20, 10, 8, 4, 20, 10}));
  const std::vector<double>& transforms = Q::transforms(*coloured)->data;
  ASSERT_EQ(transforms.size(), 18u);
  EXPECT_EQ(std::vector<double>(transforms.begin(), transforms.begin() + 6),
            (std::vector<double>{2, 0.5, -0.5, 3, 100, 50}));
  EXPECT_EQ(Q::alphas(*coloured)->data, std::vector<double>(12, 0.25));
  ASSERT_EQ(Q::colorMultipliers(*coloured)->data.size(), 48u);
  ASSERT_EQ(Q::colorOffsets(*coloured)->data.size(), 48u);
  // Each step of 4 is one corner's red, green, blue and alpha, so i is the red entry and i + 3 the
  // alpha entry.
  for (size_t i = 0; i < 48; i += 4) {
    EXPECT_EQ(Q::colorMultipliers(*coloured)->data[i], 0.5);
    EXPECT_EQ(Q::colorMultipliers(*coloured)->data[i + 3], 1.0);  // the alpha factor travels in the alphas
    EXPECT_EQ(Q::colorOffsets(*coloured)->data[i + 3], 40.0);
  }

  // A transform that changes alpha alone does not make an item coloured. Its 0.5 goes into the
  // alphas, and the colour arrays may be either absent or empty.
  auto plain = cam();
  queue(*plain, f, tinted(transform(1, 1, 1, 0.5)));
  auto item = items(*plain).at(0);
  EXPECT_FALSE(item->colored);
  EXPECT_EQ(Q::alphas(*item)->data, std::vector<double>(4, 0.5));
  EXPECT_TRUE(!Q::colorMultipliers(*item) || Q::colorMultipliers(*item)->data.empty());
  EXPECT_TRUE(!Q::colorOffsets(*item) || Q::colorOffsets(*item)->data.empty());
}

TEST_F(DrawStack, EachItemOverridesTheBlendBeginsAShaderFillAndDrawsQuads) {
  auto g = graphic(8, 8);
  auto f = frame(g);
  auto c = cam();
  runFrame(*c, [&] {
    queue(*c, f, tinted(transform(1, 1, 1, 0.5)));
    queue(*c, f, blended(BlendMode::ADD));
    queue(*c, f, smoothed());
  });
  const DrawList& list = drawList(*c);
  ASSERT_EQ(list.commands.size(), 4u);  // background + three items
  EXPECT_EQ(list.commands[0].kind, CommandKind::SolidRects);
  // The absent blend must come out as kBlendNone on the third item too: the ADD before it must not
  // carry over.
  const int32_t blends[] = {kBlendNone, kBlendAdd, kBlendNone};
  for (int i = 0; i < 3; ++i) {
    const Command& cmd = list.commands[size_t(i + 1)];
    EXPECT_EQ(cmd.kind, CommandKind::Quads) << i;
    EXPECT_EQ(cmd.blend, blends[i]) << i;
    // No shader was queued, so each fill falls back to the shader of the graphic itself.
    EXPECT_EQ(list.fills[cmd.fill].shader.get(), g->shader.get()) << i;
  }
  // The shader fills stay open: the only end of a fill is the background's.
  const auto& cmds = c->canvasGraphics()->commands();
  EXPECT_EQ(std::count_if(cmds.begin(), cmds.end(),
                          [](const auto& v) { return std::holds_alternative<platform::gfx::EndFill>(v); }),
            1);

  // Filters and per-item alphas as recorded: one graphic's shader serves
  // both items with their own values.
  const FrameData& fd = record(*c);
  // The background is a solid fill without a texture, so the texture count picks out the item
  // draws. The pointers lead into the recorded frame and are used before the next record.
  std::vector<const DrawRecord*> quads;
  for (const auto& r : fd.records)
    if (r.textureCount > 0) quads.push_back(&r);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0]->filters[0], platform::ShaderFilter::NEAREST);
  EXPECT_EQ(quads[2]->filters[0], platform::ShaderFilter::LINEAR);
  EXPECT_EQ(quads[1]->blendMode, kBlendAdd);
  // The engine attribute 'alpha' follows x, y, u, v.
  EXPECT_FLOAT_EQ(fd.vertices[quads[0]->firstFloat + 4], 0.5f);
  EXPECT_FLOAT_EQ(fd.vertices[quads[1]->firstFloat + 4], 1.0f);
  // Neither the background fill nor replaying the list through the renderer adds to the count;
  // only the three items do.
  EXPECT_EQ(gx::GxDrawBaseItem::drawCalls, 3);

  // An antialiasing camera samples every item linearly.
  c->set_antialiasing(true);
  runFrame(*c, [&] { queue(*c, f); });
  const FrameData& smooth = record(*c);
  for (const auto& r : smooth.records) {
    if (r.textureCount == 0) continue;
    EXPECT_EQ(r.filters[0], platform::ShaderFilter::LINEAR);
  }
}

// Cleared items go to a free list shared by all cameras. Keeping the oldest first means that an
// identical frame takes them back in the same order, so each batch meets the item, and the arrays,
// it had before.
TEST_F(DrawStack, ClearingPutsTheOldestItemFirstAndAnIdenticalFrameMakesNoItem) {
  auto a = graphic(8, 8), b = graphic(8, 8);
  auto fa = frame(a), fb = frame(b);
  auto c = cam();
  // The graphics alternate, so nothing merges and each pass needs three items.
  auto draw = [&] {
    for (const auto& f : {fa, fb, fa}) queue(*c, f);
  };
  draw();
  auto first = items(*c);
  // Counts items ever made, not those in use, so an unchanged value after the second pass proves
  // that all three were reused.
  const size_t made = GxCamera::drawItemsCreated();
  c->clearDrawStack();
  EXPECT_EQ(CameraAccess::_headOfDrawStack(*c), nullptr);
  EXPECT_EQ(CameraAccess::_headTiles(*c), nullptr);
  EXPECT_EQ(CameraAccess::_currentDrawItem(*c), nullptr);
  EXPECT_EQ(CameraAccess::_storageTilesHead(), first[0]);
  EXPECT_EQ(CameraAccess::_storageTilesHead()->nextTyped, first[1]);
  EXPECT_EQ(first[0]->graphics, nullptr);  // reset on the way
  draw();
  EXPECT_EQ(GxCamera::drawItemsCreated(), made);
  EXPECT_EQ(items(*c), first);  // reused in the order they were made
  EXPECT_EQ(quadCounts(*c), (std::vector<int>{1, 1, 1}));
}

// With one free list for two cameras, the order in which lock gives items back decides who gets
// them next. It must match the drawing order, first camera then second, or the batches would swap
// items between cameras.
TEST_F(DrawStack, TheFrontEndHandsEachBatchOfEveryCameraItsItemAgainAndAddedItemsWaitAtTheEnd) {
  auto a = graphic(8, 8), b = graphic(8, 8);
  auto fa = frame(a), fb = frame(b);
  auto one = cam(), two = cam(320, 180);
  const rt::Ref<rt::Array> defaults = GxCamera::_defaultCameras;
  rt::Ref<gx::CameraFrontEnd> cameras = rt::New<gx::CameraFrontEnd>();
  GxCamera::_defaultCameras = defaults;  // a front end installs its own list as it is made
  cameras->list = {one, two};
  // A frame as a state draws its members: the first camera's, then the second's.
  auto draw = [&] {
    queue(*one, fa);
    queue(*one, fb);
    queue(*two, fb);
    for (int32_t k = 0; k < 3; ++k) queue(*two, fa);
  };
  cameras->lock();
  draw();
  const auto firstOne = items(*one), firstTwo = items(*two);
  // Returns both cameras' items to the free list. The two added next must queue up behind them, or
  // the first batches would take those instead.
  cameras->lock();
  GxCamera::addDrawItems(2, 16);
  // Read after the two items are added, so they are already included and using them must not raise
  // the count.
  const size_t made = GxCamera::drawItemsCreated();
  draw();
  EXPECT_EQ(items(*one), firstOne);  // each batch in the item it had
  EXPECT_EQ(items(*two), firstTwo);
  EXPECT_EQ(quadCounts(*two), (std::vector<int>{1, 3}));
  // Two batches more than before take the added items, with their room.
  queue(*two, fb);
  queue(*two, fa);
  EXPECT_EQ(GxCamera::drawItemsCreated(), made);
  // Room for 16 quads at 4 rect values each, 64 in all.
  EXPECT_GE(QuadsItemAccess::rects(*items(*two).back())->data.capacity(), 16u * 4);
  cameras->lock();
}

// The counter runs on across cameras: two items from the first and one from the second make 3. The
// empty batch is on the stack, hence two items there, but it draws nothing.
TEST_F(DrawStack, DrawCallsCountTheNonEmptyItemsOfEveryCamera) {
  auto a = graphic(8, 8), b = graphic(8, 8);
  auto fa = frame(a), fb = frame(b);
  auto one = cam(), two = cam(320, 180);
  runFrame(*one, [&] {
    queue(*one, fa);
    queue(*one, fb);
  });
  runFrame(*two, [&] {
    queue(*two, fa);
    CameraAccess::startQuadBatch(*two, b.get(), false);  // an item nothing was added to
  });
  EXPECT_EQ(items(*two).size(), 2u);
  EXPECT_EQ(gx::GxDrawBaseItem::drawCalls, 3);
}

TEST_F(DrawStack, BackgroundFlashAndFadeFillTheViewWithAPixelToSpare) {
  auto g = graphic(8, 8);
  auto f = frame(g);
  struct Row {
    uint32_t bg;
    std::optional<double> alpha;  // none: no background fill
  };
  // Background alpha is taken literally, so a zero alpha byte gives no fill at all, unlike the
  // flash and fade colours below.
  const Row rows[] = {{0xFF000000u, 1.0}, {0x00FF0000u, std::nullopt}, {0x40FF0000u, 64 / 255.0},
                      {0x80FF0000u, 128 / 255.0}};
  for (const Row& r : rows) {
    auto c = cam();
    c->bgColor = gx::GxColor(int32_t(r.bg));
    runFrame(*c, [] {});
    const DrawList& list = drawList(*c);
    if (!r.alpha) {
      EXPECT_TRUE(list.commands.empty()) << std::hex << r.bg;
      continue;
    }
    ASSERT_EQ(list.commands.size(), 1u) << std::hex << r.bg;
    const FillSnapshot& fill = list.fills[list.commands[0].fill];
    EXPECT_EQ(fill.rgb, r.bg & 0xFFFFFF);
    EXPECT_NEAR(fill.alpha, *r.alpha, 1e-12);
    // Four floats a vertex, x and y first. The 640 x 360 view is filled from (-1, -1) to (641,
    // 361), one pixel over on each side.
    const float* v = &list.vertices[list.commands[0].firstFloat];
    EXPECT_EQ(v[0], -1.0f);
    EXPECT_EQ(v[1], -1.0f);
    EXPECT_EQ(v[4 * 2], 641.0f);  // third corner: x + 642, y + 362
    EXPECT_EQ(v[4 * 2 + 1], 361.0f);
  }

  // Flash then fade, both after the items; an alpha byte of 0 counts as 255.
  struct Fx {
    uint32_t color;
    double effect;
    double alpha;
  };
  // The fill's alpha is the colour's alpha times the effect's. The first row's byte 0 counts as
  // 255, giving 1 x 0.25; the second gives 128 / 255 x 1.0, about 0.502.
  const Fx flashes[] = {{0x00FFFFFFu, 0.25, 0.25}, {0x80FFFFFFu, 1.0, 128 / 255.0}};
  for (const Fx& fx : flashes) {
    auto c = cam();
    // The effect state is set directly instead of starting a flash and a fade, so no elapsed time
    // enters the expected alphas.
    CameraAccess::_fxFlashColor(*c) = gx::GxColor(int32_t(fx.color));
    CameraAccess::_fxFlashAlpha(*c) = fx.effect;
    CameraAccess::_fxFadeColor(*c) = gx::GxColor(int32_t(0xFF000000u));
    CameraAccess::_fxFadeAlpha(*c) = 0.5;
    runFrame(*c, [&] { queue(*c, f, blended(BlendMode::ADD)); });
    const DrawList& list = drawList(*c);
    // In order: background, the item, flash, fade.
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[1].kind, CommandKind::Quads);
    const FillSnapshot& flash = list.fills[list.commands[2].fill];
    const FillSnapshot& fade = list.fills[list.commands[3].fill];
    EXPECT_EQ(flash.rgb, 0xFFFFFFu);
    EXPECT_NEAR(flash.alpha, fx.alpha, 1e-12);
    EXPECT_EQ(fade.rgb, 0u);
    EXPECT_NEAR(fade.alpha, 0.5, 1e-12);
    // The overlays blend normally, whatever the last item used.
    EXPECT_EQ(list.commands[2].blend, kBlendNone);
    EXPECT_EQ(list.commands[3].blend, kBlendNone);
  }
}

// The graphic is destroyed while a frame of it is still being queued. Over two frames that must
// cost one trace line, not one a frame, and must not stop the live item after it.
TEST_F(DrawStack, ADestroyedGraphicIsSkippedWithOneLinePerGraphic) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto dead = graphic(8, 8), live = graphic(8, 8);
  auto fd = frame(dead), fl = frame(live);
  dead->destroy();
  auto c = cam();
  for (int i = 0; i < 2; ++i) {
    runFrame(*c, [&] {
      queue(*c, fd);
      queue(*c, fl);
    });
  }
  // The sink captures a local vector by reference, so it has to be removed before the test
  // returns.
  rt::setTraceSink(nullptr);
  EXPECT_EQ(gx::GxDrawBaseItem::drawCalls, 2);  // the live item, twice
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("destroyed graphic"), std::string::npos);
  // runFrame clears the canvas, so this list holds the second frame only: one quads command,
  // against a draw count of 2 over both.
  size_t quads = 0;
  for (const auto& cmd : drawList(*c).commands) quads += cmd.kind == CommandKind::Quads;
  EXPECT_EQ(quads, 1u);
}

TEST_F(DrawStack, NamesReachTheItemsTheShaderAndTheCamera) {
  EXPECT_EQ(rt::resolveEnum("gx.graphics.tile.GxDrawItemType")->find("TRIANGLES").as<rt::EnumValue>()->index(), 1);
  // ADD and no blend both map to 0 here, so this number cannot be what keeps them in separate
  // items.
  EXPECT_EQ(gx::GxDrawBaseItem::blendToInt(BlendMode::ADD), 0);
  EXPECT_EQ(gx::GxDrawBaseItem::blendToInt(std::nullopt), 0);
  for (const char* n : {"gx.graphics.tile.GxDrawQuadsItem", "gx.graphics.tile.GxGraphicsShader", "gx.GxCamera"})
    EXPECT_NE(rt::resolveClass(n), nullptr) << n;
  auto g = graphic(4, 4);
  EXPECT_NE(dynamic_cast<gx::GxGraphicsShader*>(g->shader.get()), nullptr);  // the cache's shader factory
  auto c = cam();
  queue(*c, frame(g));
  // Looks the field up by its name at run time, so renaming the member without its registered name
  // would break this.
  rt::Value head = rt::getProperty(rt::Value(c), "_headOfDrawStack");
  ASSERT_TRUE(head.isObject());
  EXPECT_EQ(rt::getProperty(head, "graphics").asObject(), g.get());
}

// Which item draws are marked to cover without blending: only an opaque
// texture through the engine's own program with every alpha 1, the normal
// blend and nothing on the chain that could lower or tint it.
TEST_F(DrawStack, OnlyOpaqueUntintedNormalItemsCoverWithoutBlending) {
  auto opaque = graphic(8, 8, 0xFF336699u);
  auto nearlyOpaque = graphic(8, 8, 0xFF336699u);
  // Alpha 254 in a single corner texel is enough to make the whole texture count as not opaque.
  nearlyOpaque->bitmap->setPixel32(7, 7, int32_t(0xFE336699u));
  // A program of its own after the engine header, as game shaders write
  // theirs: its output alpha is its own business.
  auto derived = rt::New<gx::GxGraphicsShader>();
  derived->glFragmentSource = std::string(gx::GxGraphicsShader::fragmentHeader()) +
                              "void main(void) {\n  gl_FragColor = texture2D(bitmap, stagekit_TextureCoordv);\n}\n";
  derived->initShader();
  ObjectState faded;
  faded.alpha = 0.99;
  struct Row {
    const char* what;
    rt::Ref<gx::GxGraphic> graphic;
    // These must agree in everything that splits items, since the loop expects a single item. The
    // row with a quad at alpha 0.5 qualifies because alpha alone does not split.
    std::vector<Queued> quads;  // one item
    ObjectState chain;
    bool opaque;
  };
  const Row rows[] = {
      {"opaque texture, alpha 1", opaque, {Queued{}, Queued{}}, {}, true},
      {"blend NORMAL", opaque, {blended(BlendMode::NORMAL)}, {}, true},
      {"antialiased", opaque, {smoothed()}, {}, true},
      {"one texel alpha 254", nearlyOpaque, {Queued{}}, {}, false},
      {"alpha 0.5 on one quad", opaque, {Queued{}, tinted(transform(1, 1, 1, 0.5))}, {}, false},
      {"colour transform", opaque, {tinted(transform(0.5, 1, 1, 1))}, {}, false},
      {"colour offset", opaque, {tinted(transform(1, 1, 1, 1, 0, 0, 0, 10))}, {}, false},
      {"ADD", opaque, {blended(BlendMode::ADD)}, {}, false},
      {"MULTIPLY", opaque, {blended(BlendMode::MULTIPLY)}, {}, false},
      {"SCREEN", opaque, {blended(BlendMode::SCREEN)}, {}, false},
      {"chain alpha 0.99", opaque, {Queued{}}, faded, false},
      {"a derived program", opaque, {shaded(derived)}, {}, false},
  };
  for (const Row& r : rows) {
    auto c = cam();
    auto f = frame(r.graphic);
    runFrame(*c, [&] {
      for (const Queued& q : r.quads) queue(*c, f, q);
    });
    ASSERT_EQ(items(*c).size(), 1u) << r.what;
    const FrameData& fd = record(*c, r.chain);
    std::vector<const DrawRecord*> quads;
    for (const auto& rec : fd.records)
      if (rec.textureCount > 0) quads.push_back(&rec);
    ASSERT_EQ(quads.size(), 1u) << r.what;
    EXPECT_EQ(quads[0]->opaque, r.opaque) << r.what;
  }

  // An opaque item after a faded one of the same shader: the declaration is
  // each draw's own.
  auto c = cam();
  auto f = frame(opaque);
  // The ADD quad also keeps the other two apart. Without it the faded and the plain quad would
  // share one item, and the faded one would make the whole draw not opaque.
  runFrame(*c, [&] {
    queue(*c, f, tinted(transform(1, 1, 1, 0.5)));
    queue(*c, f, blended(BlendMode::ADD));
    queue(*c, f);
  });
  std::vector<bool> marks;
  for (const auto& rec : record(*c).records)
    if (rec.textureCount > 0) marks.push_back(rec.opaque);
  EXPECT_EQ(marks, (std::vector<bool>{false, false, true}));

  // Made opaque, then one pixel cleared: the next frame's upload tells.
  opaque->bitmap->setPixel32(0, 0, 0);
  runFrame(*c, [&] { queue(*c, f); });
  marks.clear();
  for (const auto& rec : record(*c).records)
    if (rec.textureCount > 0) marks.push_back(rec.opaque);
  EXPECT_EQ(marks, std::vector<bool>{false});
}

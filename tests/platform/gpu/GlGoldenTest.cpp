// Pixels through the GL 3.3 core backend (Xvfb + Mesa's software GL), read
// back and compared within 1/255 per channel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/shader/Boot.h"
#include "platform/shader/DrawList.h"
#include "platform/gpu/GlBackend.h"
#include "platform/shader/KitPrograms.h"
#include "platform/gpu/Renderer.h"
#include "runtime/Diagnostics.h"
#include "tests/platform/gpu/Fixtures.h"

using namespace platform;
using namespace platform::gpu;

namespace {

// Equals the default size of GlContext, which the suite uses for its window; change the two
// together.
constexpr int kSize = 128;

using Context = gputest::GlContext;

// Shared by the tests of the Golden suite: made in SetUpTestSuite and deleted in
// TearDownTestSuite, so the window and driver go away at a known point, not during static
// destruction.
Context* gContext = nullptr;

rt::Ref<FloatVector> floats(std::initializer_list<double> v) {
  auto f = rt::New<FloatVector>();
  f->data = v;
  return f;
}

uint8_t channel(uint32_t c, int shift) { return uint8_t((c >> shift) & 0xFF); }

// Takes a pixel with red in bits 16 to 23 and expected channels from 0 to 1; alpha is not
// compared. One step of difference passes: 0.5 expects 127.5, so 127 and 128 are both accepted.
// The extra 1e-9 keeps a difference of exactly one step from failing through floating-point
// rounding.
void expectRgb(uint32_t got, double r, double g, double b, const char* what) {
  const double want[3] = {r, g, b};
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(channel(got, shifts[i]), want[i] * 255, 1.0 + 1e-9) << what << " channel " << i;
}

// Shares one GL context across the suite but gives each test a new backend and renderer, so
// textures and programs held by one test's backend object are not carried to the next. Tests
// record a DrawList, pass it through render, then read pixels back.
class Golden : public ::testing::Test {
 protected:
  // Declared ahead of renderer, which is constructed on a reference to it, and so must outlive it.
  std::unique_ptr<GlBackend> backend;
  std::unique_ptr<Renderer> renderer;

  static void SetUpTestSuite() {
    if (!gContext) gContext = new Context();
  }
  static void TearDownTestSuite() {
    delete gContext;
    gContext = nullptr;
  }
  void SetUp() override {
    // Skipping in SetUp also skips the test body. TearDown still runs, and resetting the two empty
    // pointers there does nothing.
    if (!gContext->gl) GTEST_SKIP() << "no GL 3.3 core context (run under xvfb-run)";
    bootShader();
    backend = std::make_unique<GlBackend>();
    renderer = std::make_unique<Renderer>(*backend);
  }
  void TearDown() override {
    // The renderer goes first because it refers to the backend.
    renderer.reset();
    backend.reset();
  }

  uint32_t pixel(int x, int y) { return backend->readPixels(x, y, 1, 1, kSize)[0]; }

  // An engine-shader quad of the whole bitmap scaled by (sx, sy) at (x, y).
  static void spriteQuad(DrawList& list, Shader* shader, BitmapData* bmp, double sx, double sy, double x, double y,
                         double alpha, bool colored = false, const std::vector<double>& offset = {}) {
    // Tests reuse one shader for several quads, overwriting these values before anything is
    // rendered. The recorded draws must therefore hold the values they were recorded with.
    shader->input("bitmap")->input = rt::Ref<rt::Object>(bmp);
    shader->param("alpha")->value = floats({alpha, alpha, alpha, alpha});
    shader->param("hasTransform")->value = rt::newArray({true});
    shader->param("hasColorTransform")->value = rt::newArray({colored});
    // With colored set, offset needs four values, in the 0 to 255 scale. They are repeated for
    // each of the four corners, giving 16 numbers; the multipliers stay at 1, so only the offsets
    // change the colour.
    if (colored) {
      auto mult = rt::New<FloatVector>(), off = rt::New<FloatVector>();
      for (int v = 0; v < 4; ++v) {
        mult->data.insert(mult->data.end(), {1, 1, 1, 1});
        off->data.insert(off->data.end(), offset.begin(), offset.end());
      }
      shader->param("colorMultiplier")->value = mult;
      shader->param("colorOffset")->value = off;
    }
    list.beginShaderFill(shader);
    auto rects = floats({0, 0, double(bmp->get_width()), double(bmp->get_height())});
    // Maps the bitmap's corner to (x, y) and one texel to sx by sy pixels, so a 1 x 1 bitmap with
    // scale 10 covers a 10 x 10 square.
    auto t = floats({sx, 0, 0, sy, x, y});
    list.drawQuads(rects.get(), nullptr, t.get());
  }

  // Draws the list as one complete frame under a single default object state. Each pushObject
  // needs its popObject before endFrame, and pixels are read only after that.
  void render(const DrawList& list, uint32_t clear = 0) {
    renderer->beginFrame(kSize, kSize, clear);
    renderer->pushObject({});
    renderer->drawList(list);
    renderer->popObject();
    renderer->endFrame();
  }
};

}  // namespace

TEST_F(Golden, EngineAndWaveProgramsBuildUnderTheCoreProfile) {
  auto engine = rt::New<gputest::EngineShader>();
  auto wave = rt::New<gputest::WaveShader>();
  EXPECT_TRUE(backend->buildProgram(*engine->program()));
  EXPECT_TRUE(backend->buildProgram(*wave->program()));
  EXPECT_TRUE(backend->buildProgram(solidProgram()));
  EXPECT_TRUE(backend->buildProgram(bitmapProgram()));
  // 1024 is the smallest limit that a GL 3.3 implementation may report.
  EXPECT_GE(queryMaxTextureSize(), 1024);
  EXPECT_EQ(backend->maxTextureSize(), queryMaxTextureSize());
}

// A loader thread that uploads a texture itself is stopped in debug and
// sanitizer builds instead of drawing with a context that is not its own.
TEST_F(Golden, ATextureUploadOffTheContextThreadIsStopped) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check nothing";
#else
  // This style starts the test program afresh for the death test, instead of only forking a
  // process that may already have driver threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const uint8_t rgba[4] = {255, 255, 255, 255};
  // The join is inside the tested statement, so the child process waits for the thread and cannot
  // finish before the check fires.
  EXPECT_DEATH(std::thread([&] { backend->createTexture(1, 1, rgba); }).join(),
               "GlBackend::createTexture called off the thread that owns it");
#endif
}

TEST_F(Golden, HalfAlphaWhiteOverBlackIsMidGrey) {
  auto bmp = rt::New<BitmapData>(1, 1, true, int32_t(0xFFFFFFFFu));
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  // The single texel covers x 20 to 29 and y 30 to 39. The probes sit on the last pixel inside and
  // the first one outside, so a shift by one pixel is noticed.
  spriteQuad(list, shader.get(), bmp.get(), 10, 10, 20, 30, 0.5);
  render(list);
  expectRgb(pixel(20, 30), 0.5, 0.5, 0.5, "inside, top-left");
  expectRgb(pixel(29, 39), 0.5, 0.5, 0.5, "inside, bottom-right");
  expectRgb(pixel(30, 39), 0, 0, 0, "right of the quad");
  expectRgb(pixel(20, 40), 0, 0, 0, "below the quad");
}

TEST_F(Golden, ColourOffsetsApplyToStraightColourAndSpareTransparentTexels) {
  auto half = rt::New<BitmapData>(1, 1, true, int32_t(0x800000FFu));  // straight (0, 0, 1, 0.5)
  auto clear = rt::New<BitmapData>(1, 1, true, int32_t(0x00000000u));
  auto a = rt::New<gputest::EngineShader>();
  auto b = rt::New<gputest::EngineShader>();
  DrawList list;
  // The offset turns straight blue into (1, 0, 1) with alpha 0.5. The draw's own alpha of 0.5
  // brings that to 0.25, and multiplying the colour by it gives the (0.25, 0, 0.25, 0.25) used
  // below.
  spriteQuad(list, a.get(), half.get(), 10, 10, 0, 0, 0.5, true, {255, 0, 0, 0});
  // With texel alpha 0 the red offset must add nothing, or the clear parts of a tinted sprite
  // would show as a red box.
  spriteQuad(list, b.get(), clear.get(), 10, 10, 20, 0, 1, true, {255, 0, 0, 0});
  render(list, 0x808080);
  // Over grey: premultiplied (0.25, 0, 0.25, 0.25) + 0.75 * grey.
  const double g = 128.0 / 255;
  expectRgb(pixel(5, 5), 0.25 + 0.75 * g, 0.75 * g, 0.25 + 0.75 * g, "offset texel");
  expectRgb(pixel(25, 5), g, g, g, "transparent texel with an offset");
}

// One program in one frame with its switches set differently from draw to
// draw: each draw is drawn by the variant of its own values.
TEST_F(Golden, EachDrawOfOneProgramHasItsOwnSwitches) {
  auto half = rt::New<BitmapData>(1, 1, true, int32_t(0x800000FFu));  // straight (0, 0, 1, 0.5)
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  spriteQuad(list, shader.get(), half.get(), 10, 10, 0, 0, 0.5, true, {255, 0, 0, 0});
  spriteQuad(list, shader.get(), half.get(), 10, 10, 20, 0, 0.5);
  spriteQuad(list, shader.get(), half.get(), 10, 10, 40, 0, 0.5, true, {255, 0, 0, 0});
  // Only this switch changes. The alpha of 0.5 and the colour offsets from the previous quad are
  // still set on the shader, yet the expected pixel shows neither of them.
  shader->param("hasTransform")->value = rt::newArray({false});
  list.beginShaderFill(shader.get());
  auto rects = floats({0, 0, 1, 1});
  auto t = floats({10, 0, 0, 10, 60, 0});
  list.drawQuads(rects.get(), nullptr, t.get());
  // Rendering starts only after all four draws are recorded, so a draw that read the shader's
  // current values at this point would come out like the last one.
  render(list, 0x808080);
  const double g = 128.0 / 255;
  expectRgb(pixel(5, 5), 0.25 + 0.75 * g, 0.75 * g, 0.25 + 0.75 * g, "coloured");
  // Premultiplied (0, 0, 0.5, 0.5) at half alpha: (0, 0, 0.25, 0.25).
  expectRgb(pixel(25, 5), 0.75 * g, 0.75 * g, 0.25 + 0.75 * g, "plain");
  expectRgb(pixel(45, 5), 0.25 + 0.75 * g, 0.75 * g, 0.25 + 0.75 * g, "coloured again");
  // Without the transform the texel is drawn as it is: (0, 0, 0.5, 0.5).
  expectRgb(pixel(65, 5), 0.5 * g, 0.5 * g, 0.5 + 0.5 * g, "no transform");
}

TEST_F(Golden, SubtractThenNormal) {
  auto white = rt::New<BitmapData>(1, 1, true, int32_t(0xFFFFFFFFu));
  auto half = rt::New<BitmapData>(1, 1, true, int32_t(0x80FFFFFFu));
  auto a = rt::New<gputest::EngineShader>();
  auto b = rt::New<gputest::EngineShader>();
  DrawList list;
  // The blend mode applies to the draws recorded after it until the next override.
  list.overrideBlendMode(kBlendSubtract);
  spriteQuad(list, a.get(), white.get(), 10, 10, 0, 0, 1);
  list.overrideBlendMode(kBlendNone);
  spriteQuad(list, b.get(), half.get(), 10, 10, 20, 0, 1);
  render(list, 0x808080);
  // 128/255 - 1 is negative and is clamped to 0.
  expectRgb(pixel(5, 5), 0, 0, 0, "white subtracted from grey");
  const double g = 128.0 / 255, a5 = 128.0 / 255;
  // Fails if the subtract state leaks into the next draw, which must composite in the ordinary way
  // again.
  expectRgb(pixel(25, 5), a5 + (1 - a5) * g, a5 + (1 - a5) * g, a5 + (1 - a5) * g, "normal after subtract");
}

TEST_F(Golden, ScreenLightensLikeTheBitmapCompositorAndOverlayDrawsAsNormal) {
  auto grey = rt::New<BitmapData>(1, 1, true, int32_t(0xFF404040u));
  auto halfRed = rt::New<BitmapData>(1, 1, true, int32_t(0x80FF0000u));
  auto a = rt::New<gputest::EngineShader>();
  auto b = rt::New<gputest::EngineShader>();
  auto c = rt::New<gputest::EngineShader>();
  DrawList list;
  list.overrideBlendMode(kBlendScreen);
  spriteQuad(list, a.get(), grey.get(), 10, 10, 0, 0, 1);
  spriteQuad(list, b.get(), halfRed.get(), 10, 10, 20, 0, 1);
  // No destination read on this path: OVERLAY composites as NORMAL.
  list.overrideBlendMode(kBlendOverlay);
  spriteQuad(list, c.get(), halfRed.get(), 10, 10, 40, 0, 1);
  list.overrideBlendMode(kBlendNone);
  render(list, 0x808080);
  const double g = 128.0 / 255, s = 64.0 / 255, h = 128.0 / 255;
  // With s about 0.251 and g about 0.502 this is about 0.627, lighter than either input.
  expectRgb(pixel(5, 5), s + g - s * g, s + g - s * g, s + g - s * g, "opaque screen");
  // (1 - a) d + a (s + d - s d) with straight alpha a.
  expectRgb(pixel(25, 5), g + h * (1 - g), g, g, "half-transparent screen");
  expectRgb(pixel(45, 5), h + (1 - h) * g, (1 - h) * g, (1 - h) * g, "overlay as normal");
}

TEST_F(Golden, NearestGivesAHardEdgeLinearARamp) {
  auto bmp = rt::New<BitmapData>(2, 1, true, int32_t(0u));
  bmp->setPixel32(0, 0, int32_t(0xFFFF0000u));
  bmp->setPixel32(1, 0, int32_t(0xFF0000FFu));
  auto shader = rt::New<gputest::EngineShader>();
  DrawList nearest, linear;
  // At scale 4 the red texel covers x 0 to 3 and the blue one x 4 to 7.
  spriteQuad(nearest, shader.get(), bmp.get(), 4, 4, 0, 0, 1);
  // Changed after the first list is recorded but before either is rendered, so the nearest draw
  // has to keep the filter it was recorded with.
  shader->input("bitmap")->filter = ShaderFilter::LINEAR;
  spriteQuad(linear, shader.get(), bmp.get(), 4, 4, 0, 0, 1);
  render(nearest);
  auto row = backend->readPixels(0, 1, 8, 1, kSize);
  for (int x = 0; x < 8; ++x) expectRgb(row[size_t(x)], x < 4 ? 1 : 0, 0, x < 4 ? 0 : 1, "nearest");
  render(linear);
  row = backend->readPixels(0, 1, 8, 1, kSize);
  // Clamped ends, a ramp between the texel centres (x 2 .. 6).
  expectRgb(row[0], 1, 0, 0, "linear left end");
  expectRgb(row[7], 0, 0, 1, "linear right end");
  for (int x = 2; x < 6; ++x) {
    // Pixels are sampled at their centres: at x = 2, t is 0.5 / 4 = 0.125, so the pixel is 0.875
    // red and 0.125 blue.
    double t = (x + 0.5 - 2) / 4;
    expectRgb(row[size_t(x)], 1 - t, 0, t, "linear ramp");
  }
}

TEST_F(Golden, RotatedCameraShowsNothingOutsideItsRectangle) {
  // A camera's tree: the view sprite at the centre, rotated 45 degrees; the
  // clipping child with its scroll rectangle, placed at minus half its size;
  // the canvas inside, filled well beyond the view.
  DrawList canvas;
  canvas.beginFill(0xFF0000, 1);
  canvas.drawRect(-100, -100, 400, 400);
  canvas.endFill();
  const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
  ObjectState view;
  // The matrix holds the two axis vectors first and the translation last, so this is a turn by 45
  // degrees about (64, 64).
  view.matrix[0] = c, view.matrix[1] = s, view.matrix[2] = -s, view.matrix[3] = c;
  view.matrix[4] = 64, view.matrix[5] = 64;
  ObjectState clip;
  // Moving the 40 x 40 rectangle back by 20 centres it on the view's origin, so it turns about its
  // own middle.
  clip.matrix[4] = -20, clip.matrix[5] = -20;
  clip.hasScrollRect = true;
  clip.scrollRect[2] = 40, clip.scrollRect[3] = 40;
  renderer->beginFrame(kSize, kSize, 0x000000);
  renderer->pushObject(view);
  renderer->pushObject(clip);
  renderer->pushObject({});
  renderer->drawList(canvas);
  renderer->popObject();
  renderer->popObject();
  renderer->popObject();
  // Uses its own list and object state once all three pushes are popped, which shows that the clip
  // ends with the object that set it.
  DrawList after;  // drawn after the clip is unwound: not clipped
  after.beginFill(0x00FF00, 1);
  after.drawRect(0, 0, 4, 4);
  renderer->pushObject({});
  renderer->drawList(after);
  renderer->popObject();
  renderer->endFrame();
  expectRgb(pixel(64, 64), 1, 0, 0, "centre");
  // The turned square reaches 20 * sqrt(2), about 28.3 pixels, above the centre: 26 is inside and
  // 30 is outside.
  expectRgb(pixel(64, 64 - 26), 1, 0, 0, "inside the diamond's top corner");
  // Along the diagonal the turned square ends 20 pixels from the centre, while this point is about
  // 28.3 away. It would be red if the clip ignored the rotation.
  expectRgb(pixel(64 - 20, 64 - 20), 0, 0, 0, "the unrotated corner lies outside");
  expectRgb(pixel(64, 64 - 30), 0, 0, 0, "beyond the diamond's top corner");
  expectRgb(pixel(1, 1), 0, 1, 0, "a later draw outside the clip");
}

TEST_F(Golden, ProgramThatFailsToBuildLogsOnceAndDrawsWithTheKitProgram) {
  std::vector<std::string> lines;
  // The sink refers to the local vector, so it is taken off again before the test ends.
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto bmp = rt::New<BitmapData>(1, 1, true, int32_t(0xFFFFFFFFu));
  auto broken = rt::New<gputest::EngineShader>();
  // Declarations intact, a fault in the body.
  std::string text = gx::GxGraphicsShader::fragmentSource();
  // Replaces the 14 characters of the assignment's start and keeps the rest of the expression as
  // the right side of the plus. If the text were not found, replace would throw, so the test
  // cannot quietly go on with a working shader.
  text.replace(text.find("gl_FragColor ="), 14, "gl_FragColor = undefinedThing +");
  broken->glFragmentSource = text;
  broken->initShader();
  DrawList list;
  spriteQuad(list, broken.get(), bmp.get(), 10, 10, 0, 0, 1);
  // Another variant of the same program (its switches set otherwise) is not
  // tried again.
  spriteQuad(list, broken.get(), bmp.get(), 10, 10, 20, 0, 1, true, {0, 0, 0, 0});
  render(list);
  // Two draws in two frames give four occasions to build the program and log, yet only one line is
  // expected.
  render(list);
  rt::setTraceSink(nullptr);
  EXPECT_EQ(lines.size(), 1u);
  // A white texel at full alpha is white under the kit program too, so the fallback can be told
  // from a draw that was dropped, which would leave black.
  expectRgb(pixel(5, 5), 1, 1, 1, "the sprite still shows");
  expectRgb(pixel(25, 5), 1, 1, 1, "and its coloured twin");
}

TEST(GlQuery, MaxTextureSizeWithoutAContextIsZero) {
  // The expectation holds only with no current context, so the test gives way if something else
  // has left one active.
  if (SDL_GL_GetCurrentContext()) GTEST_SKIP();
  EXPECT_EQ(queryMaxTextureSize(), 0);
}

// A draw marked opaque skips blending and must leave the very pixels that
// blending leaves: each scene over a backdrop of random translucent pixels,
// drawn as marked, then again with every record made to blend.
TEST_F(Golden, OpaqueDrawsLeaveThePixelsThatBlendingLeaves) {
  // A fixed seed gives the generator the same sequence on each run, so a difference can be
  // reproduced.
  std::mt19937 rng(7);
  auto backdrop = rt::New<BitmapData>(kSize, kSize, true, 0);
  // The remainder keeps alpha between 0 and 254, so no backdrop pixel is opaque and the backdrop's
  // record has to blend.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) backdrop->setPixel32(x, y, int32_t((rng() % 255) << 24 | (rng() & 0xFFFFFF)));
  auto texture = rt::New<BitmapData>(16, 16, true, 0);
  // Each texel has alpha 255; a single lower one would make the draws translucent.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) texture->setPixel32(x, y, int32_t(0xFF000000u | (rng() & 0xFFFFFF)));
  auto shader = rt::New<gputest::EngineShader>();
  // Together with an alpha of 1 at each corner, this goes with the expectation below that quads of
  // the opaque texture are marked opaque.
  shader->outputAlphaIsTextureAlpha = true;

  enum class Kind { ShaderQuad, StageBitmap, SolidRect };
  struct Row {
    const char* what;
    Kind kind;
    ShaderFilter filter;
    double m[6];       // the quad's transform (a shader quad's own, else the object's)
    double region[4];  // of the texture, or the solid rectangle
  };
  const double c = std::cos(0.5), s = std::sin(0.5);
  // Fractional offsets, scales and angles make edges cross pixels and samples fall between texels,
  // where a stray partial alpha would show up. The clamped row asks for x from -3 to 19 of a
  // 16-texel texture.
  const Row rows[] = {
      {"quad, nearest, fractional scale", Kind::ShaderQuad, ShaderFilter::NEAREST, {3.3, 0, 0, 2.7, 10.4, 20.6},
       {0, 0, 16, 16}},
      {"quad, linear, rotated", Kind::ShaderQuad, ShaderFilter::LINEAR,
       {2.5 * c, 2.5 * s, -2.5 * s, 2.5 * c, 60.3, 10.8}, {0, 0, 16, 16}},
      {"quad, linear, region past the edges (clamped)", Kind::ShaderQuad, ShaderFilter::LINEAR,
       {4.1, 0, 0, 4.1, 5.5, 5.5}, {-3, -2, 22, 21}},
      {"quad, nearest, rotated inner region", Kind::ShaderQuad, ShaderFilter::NEAREST,
       {3.5 * c, -3.5 * s, 3.5 * s, 3.5 * c, 40.2, 70.9}, {2.5, 3.25, 9, 7.5}},
      {"stage bitmap, linear, rotated", Kind::StageBitmap, ShaderFilter::LINEAR,
       {3.2 * c, -3.2 * s, 3.2 * s, 3.2 * c, 30.7, 80.1}, {}},
      {"stage bitmap, nearest, fractional scale", Kind::StageBitmap, ShaderFilter::NEAREST,
       {5.3, 0, 0, 4.9, 12.25, 9.75}, {}},
      {"solid rectangle, rotated", Kind::SolidRect, ShaderFilter::NEAREST, {c, s, -s, c, 50.5, 20.25},
       {1.5, 2.25, 60.5, 40.75}},
  };
  for (const Row& r : rows) {
    DrawList list;
    ObjectState object;
    // A shader quad carries its transform in drawQuads and leaves the object state at its default.
    // The other kinds put theirs into the object's matrix, so both routes are covered.
    if (r.kind == Kind::ShaderQuad) {
      shader->input("bitmap")->input = rt::Ref<rt::Object>(texture.get());
      shader->input("bitmap")->filter = r.filter;
      shader->param("alpha")->value = floats({1, 1, 1, 1});
      shader->param("hasTransform")->value = rt::newArray({true});
      shader->param("hasColorTransform")->value = rt::newArray({false});
      list.beginShaderFill(shader.get());
      auto rects = floats({r.region[0], r.region[1], r.region[2], r.region[3]});
      auto t = floats({r.m[0], r.m[1], r.m[2], r.m[3], r.m[4], r.m[5]});
      list.drawQuads(rects.get(), nullptr, t.get());
    } else {
      std::copy(r.m, r.m + 6, object.matrix);
      list.beginFill(0x3366CC, 1);
      list.drawRect(r.region[0], r.region[1], r.region[2], r.region[3]);
    }
    renderer->beginFrame(kSize, kSize, 0x406080);
    // The backdrop becomes record 0 and the draw under test record 1; the indices used below rely
    // on this order.
    renderer->pushObject({});
    renderer->drawBitmap(backdrop.get(), false);
    renderer->popObject();
    renderer->pushObject(object);
    if (r.kind == Kind::StageBitmap) renderer->drawBitmap(texture.get(), r.filter == ShaderFilter::LINEAR);
    else renderer->drawList(list);
    renderer->popObject();
    renderer->endFrame();
    // A copy of the frame description, so its records can be edited and submitted again without
    // recording the scene anew.
    FrameData frame = renderer->frame();
    // These are assertions because the lines below index and pop the records; going on with
    // another count would be invalid.
    ASSERT_EQ(frame.records.size(), 2u) << r.what;
    ASSERT_FALSE(frame.records[0].opaque) << r.what;
    ASSERT_TRUE(frame.records[1].opaque) << r.what;
    const std::vector<uint32_t> skipped = backend->readPixels(0, 0, kSize, kSize, kSize);

    // The same geometry and texture go through a second time with only the blending changed, so
    // any difference between the two images comes from that.
    frame.records[1].opaque = false;
    backend->submit(frame);
    const std::vector<uint32_t> blended = backend->readPixels(0, 0, kSize, kSize, kSize);
    // Without the last record only the backdrop is drawn, which gives the reference for counting
    // the pixels that the draw touched.
    frame.records.pop_back();
    backend->submit(frame);
    const std::vector<uint32_t> backdropOnly = backend->readPixels(0, 0, kSize, kSize, kSize);

    size_t differing = 0, covered = 0, first = 0;
    for (size_t i = 0; i < skipped.size(); ++i) {
      // The count rises only for pixels that differ, and the index is kept when the count was
      // still zero, so first is the earliest difference in row order.
      if (skipped[i] != blended[i] && differing++ == 0) first = i;
      if (blended[i] != backdropOnly[i]) ++covered;
    }
    EXPECT_EQ(differing, 0u) << r.what << ": first at (" << first % kSize << ", " << first / kSize << ")";
    // Guards against an empty pass: a draw that landed outside the frame would make all three
    // images equal.
    EXPECT_GT(covered, 500u) << r.what;  // the draw did cover part of the frame
  }

  // The comparison tells: a texel of alpha 254 drawn without blending
  // leaves other pixels than blending does.
  texture->setPixel32(8, 8, int32_t(0xFE000000u | (rng() & 0xFFFFFF)));
  renderer->beginFrame(kSize, kSize, 0x406080);
  renderer->pushObject({});
  renderer->drawBitmap(backdrop.get(), false);
  ObjectState big;
  // Scale 8 stretches the 16 texels over all 128 pixels, so the changed texel fills the square
  // from (64, 64) to (71, 71).
  big.matrix[0] = big.matrix[3] = 8;
  renderer->pushObject(big);
  renderer->drawBitmap(texture.get(), false);
  renderer->popObject();
  renderer->popObject();
  renderer->endFrame();
  FrameData forced = renderer->frame();
  ASSERT_EQ(forced.records.size(), 2u);
  // One texel below full alpha is enough to lose the mark. The texture was already drawn above, so
  // this also needs the change to be noticed after its first use.
  EXPECT_FALSE(forced.records[1].opaque);
  const std::vector<uint32_t> blended = backend->readPixels(0, 0, kSize, kSize, kSize);
  // Sets the mark by hand where it does not belong. If the images still matched, the comparisons
  // in the loop above could not detect a wrongly marked draw.
  forced.records[1].opaque = true;
  backend->submit(forced);
  EXPECT_NE(backend->readPixels(0, 0, kSize, kSize, kSize), blended);
}

/*
 * Drives a renderer with draw lists against a back end that keeps the finished frame, then checks
 * the records, vertices, uniforms, clips and texture uploads that come out. Data goes from shader
 * parameters and bitmaps into a DrawList, through the renderer under a stack of object states, and
 * ends in backend.last. A frame needs beginFrame first and endFrame last, with each pushObject
 * matched by a popObject in between. Renderer and back end live for one test, so texture handles
 * and upload counts carry over from frame to frame within it but not to the next test. A few tests
 * need no frame and check shader text alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/GxGraphicsShader.h"
#include "platform/shader/BlendTable.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/shader/Boot.h"
#include "platform/shader/DrawList.h"
#include "platform/shader/KitPrograms.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/Renderer.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "tests/platform/gpu/Fixtures.h"

using namespace platform;
using namespace platform::gpu;

namespace {

// These tests hand per-vertex attribute values and coordinates over in this form, and uniform
// values mostly as a plain Array from array() below.
rt::Ref<FloatVector> floats(std::initializer_list<double> v) {
  auto f = rt::New<FloatVector>();
  f->data = v;
  return f;
}

rt::Ref<rt::Array> array(std::initializer_list<rt::Value> v) { return rt::newArray(v); }

// Collects diagnostics while it is in scope, so a test can count them. The sink holds a pointer to
// this object, so it must stay where it was built and not be copied or moved.
struct Traces {
  std::vector<std::string> lines;
  Traces() {
    // The line arrives as a view, so emplace_back builds an owned string from it that is still
    // valid when the test looks.
    rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // Runs before lines is destroyed, so no trace can reach a dead vector. It sets no sink rather
  // than the previous one, so keep a single Traces alive at a time.
  ~Traces() { rt::setTraceSink(nullptr); }
};

// Shared set-up for the frame tests. The renderer refers to the back end, so backend has to stay
// declared first: members are built in that order and destroyed in reverse.
class Recording : public ::testing::Test {
 protected:
  RecordingBackend backend;
  Renderer renderer{backend};

  // Comes after the renderer is constructed and before the test body, which is where the shader
  // objects are made.
  void SetUp() override { bootShader(); }

  // One frame: the list drawn by one object at the stage origin.
  const FrameData& frame(const DrawList& list, const ObjectState& state = {}) {
    // On a stage of 100 by 100 one pixel is 2/100 of clip space, the factor the matrix checks are
    // built from.
    renderer.beginFrame(100, 100);
    renderer.pushObject(state);
    renderer.drawList(list);
    renderer.popObject();
    renderer.endFrame();
    // A reference to the back end's single slot, not a copy: the next frame replaces what it
    // shows, so check one frame's results before drawing another.
    return backend.last;
  }

  // A quad fill of the shader over a bitmap.
  static void quads(DrawList& list, Shader* shader, size_t n, rt::Object* bitmap = nullptr) {
    // The shader must declare a sampler named bitmap when a bitmap is passed. The input stays on
    // the shader afterwards, so a later call without a bitmap still draws with the earlier one.
    if (bitmap) shader->input("bitmap")->input = rt::Ref<rt::Object>(bitmap);
    auto rects = rt::New<FloatVector>();
    auto transforms = rt::New<FloatVector>();
    for (size_t i = 0; i < n; ++i) {
      // Each quad is a unit square, and its six transform values move it i pixels right: quad 3
      // covers x 3 to 4 and y 0 to 1.
      rects->data.insert(rects->data.end(), {0, 0, 1, 1});
      transforms->data.insert(transforms->data.end(), {1, 0, 0, 1, double(i), 0});
    }
    // The input has to be set before this point, because the list takes the shader's values as the
    // calls are made and not when the frame is drawn.
    list.beginShaderFill(shader);
    list.drawQuads(rects.get(), nullptr, transforms.get());
  }

  // Reads one float of one vertex. All records share the frame's vertex array, so the index starts
  // at the record's firstFloat; with a stride of 5, component 0 of vertex 1 is at firstFloat + 5.
  // Components 0 and 1 are the position, 2 and 3 the texture coordinates, and a program's further
  // attributes start at 4.
  static float vertexValue(const FrameData& f, const DrawRecord& r, size_t vertex, size_t component) {
    return f.vertices[r.firstFloat + vertex * r.stride + component];
  }
};

// Keeps the order of the entries, so a comparison with its result checks the order as well as the
// set of names.
std::vector<std::string> names(const Shader& s) {
  std::vector<std::string> out;
  for (const auto& e : s.data->entries()) out.push_back(e.first);
  return out;
}

}  // namespace

TEST_F(Recording, EngineAndWaveProgramsScanIntoParametersByName) {
  auto engine = rt::New<gputest::EngineShader>();
  std::vector<std::string> expected = {
      "stagekit_Alpha", "stagekit_ColorMultiplier", "stagekit_ColorOffset", "stagekit_Position",
      "stagekit_TextureCoord", "alpha", "colorMultiplier", "colorOffset", "stagekit_Matrix",
      "stagekit_HasColorTransform", "stagekit_TextureSize", "hasColorTransform", "hasTransform", "bitmap"};
  EXPECT_EQ(names(*engine), expected);
  // The sampler is listed among the entries of data like the parameters, but only input() finds
  // it.
  ASSERT_NE(engine->input("bitmap"), nullptr);
  EXPECT_EQ(engine->param("bitmap"), nullptr);  // a sampler is an input, not a parameter
  EXPECT_TRUE(engine->param("alpha")->attribute);
  EXPECT_EQ(engine->param("colorOffset")->type, ShaderParameterType::FLOAT4);
  EXPECT_FALSE(engine->param("hasTransform")->attribute);
  EXPECT_EQ(engine->param("hasTransform")->type, ShaderParameterType::BOOL);
  EXPECT_TRUE(engine->generated);

  auto wave = rt::New<gputest::WaveShader>();
  for (const char* n : {"uTime", "effectType", "uSpeed", "uFrequency", "uWaveAmplitude"})
    ASSERT_NE(wave->param(n), nullptr) << n;
  EXPECT_EQ(wave->param("effectType")->type, ShaderParameterType::INT);
  EXPECT_EQ(wave->param("uTime")->type, ShaderParameterType::FLOAT);
  EXPECT_EQ(wave->param("EFFECT_TYPE_FLAG"), nullptr);  // constants are not parameters

  // By name, as game code and scripts reach them.
  rt::Value uTime = rt::getProperty(rt::Value(wave->data), "uTime");
  ASSERT_TRUE(uTime.isObject());
  // Setting the value on the object that came back by name, then reading it through param(), shows
  // that both routes lead to the same parameter and not to a copy.
  rt::setProperty(uTime, "value", array({rt::Value(2.5)}));
  EXPECT_EQ(wave->param("uTime")->value.as<rt::Array>()->get(0).asNumber(), 2.5);
}

TEST_F(Recording, ShadersOfOneSourcePairShareOneProgram) {
  auto first = rt::New<gputest::EngineShader>();
  // Counted after the first shader exists, so its program is already included and the hundred that
  // follow must add nothing.
  size_t before = programCount();
  std::vector<rt::Ref<gputest::EngineShader>> shaders;
  for (int i = 0; i < 100; ++i) shaders.push_back(rt::New<gputest::EngineShader>());
  EXPECT_EQ(programCount(), before);
  for (const auto& s : shaders) EXPECT_EQ(s->program(), first->program());
  // Initialising again keeps the parameter objects and their values.
  auto* p = first->param("alpha");
  // The length check below would fail if the second initShader reset the value, even if it kept
  // the parameter object.
  first->param("alpha")->value = array({rt::Value(0.5)});
  first->initShader();
  EXPECT_EQ(first->param("alpha"), p);
  EXPECT_EQ(p->value.as<rt::Array>()->length(), 1);
}

TEST(ShaderText, KitVertexProgramTakesDerivedDeclarationsAndStatements) {
  const std::string& kit = graphicsVertexSource();
  EXPECT_EQ(kit, graphicsVertexSource("", ""));
  // Splits the kit's text in two: declarations before main, and main up to its closing brace. The
  // last two characters are the brace and newline, which is why size() - 2 marks where added
  // statements go. Without the ASSERTs a missing main would make substr throw.
  const size_t main = kit.find("void main(void) {\n");
  ASSERT_NE(main, std::string::npos);
  ASSERT_EQ(kit.substr(kit.size() - 2), "}\n");
  // Declarations go before main, statements after the kit's own at the end
  // of main, so a derived program can override what the kit sets.
  EXPECT_EQ(graphicsVertexSource("uniform float u;\n", "  gl_Position.x += u;\n"),
            kit.substr(0, main) + "uniform float u;\n" + kit.substr(main, kit.size() - 2 - main) +
                "  gl_Position.x += u;\n}\n");
  // The engine's program is the kit's, extended.
  const std::string engine = gx::GxGraphicsShader::vertexSource();
  // rfind with position 0 can only match at the very start, so this asks whether the engine's text
  // begins with the kit's declarations. The body is searched for anywhere, since the engine's own
  // declarations may come between the two.
  EXPECT_EQ(engine.rfind(kit.substr(0, main), 0), 0u);
  EXPECT_NE(engine.find(kit.substr(main, kit.size() - 2 - main)), std::string::npos);
}

TEST(ShaderText, PrecisionBlockAndDialect) {
  // FULL asks for highp where the fragment stage offers it and falls back to mediump. All of it
  // sits inside GL_ES, so desktop GL skips the block.
  const std::string full = precisionBlock(ShaderPrecision::FULL);
  EXPECT_EQ(full.rfind("#ifdef GL_ES\n", 0), 0u);
  EXPECT_NE(full.find("#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;"),
            std::string::npos);
  EXPECT_EQ(precisionBlock(ShaderPrecision::FAST), "#ifdef GL_ES\nprecision lowp float;\n#endif\n");

  // The stage decides the rewriting: varying becomes out in a vertex program but in in a fragment
  // program, while attribute becomes in. A fragment program also gets a declared output, since
  // core profile GLSL 3.30 has no gl_FragColor.
  struct Case {
    const char* source;
    ShaderStage stage;
    const char* body;  // what follows the header
  } cases[] = {
      {"attribute vec2 a; varying vec2 v;", ShaderStage::Vertex, "in vec2 a; out vec2 v;"},
      {"varying vec2 v; void main(){ gl_FragColor = texture2D(s, v); }", ShaderStage::Fragment,
       "out vec4 stagekit_FragColor;\nin vec2 v; void main(){ stagekit_FragColor = texture(s, v); }"},
      // Whole identifiers only.
      {"vec4 gx_texture2D(vec2 p); float attributes; float varying_x;", ShaderStage::Vertex,
       "vec4 gx_texture2D(vec2 p); float attributes; float varying_x;"},
  };
  const std::string header = "#version 330 core\n" + full;
  for (const auto& c : cases) EXPECT_EQ(programText(c.source, c.stage, ShaderPrecision::FULL), header + c.body);

  // An author's own version line stays first, the precision block follows it, nothing is rewritten.
  EXPECT_EQ(programText("#version 330 core\nin vec2 a;\nvarying x;", ShaderStage::Vertex, ShaderPrecision::FAST),
            "#version 330 core\n" + precisionBlock(ShaderPrecision::FAST) + "in vec2 a;\nvarying x;");

  // Declarations: precision words, comments, locals and parameters.
  auto decls = scanDeclarations(
      "#version 330 core\nin highp vec4 pos; // uniform float commented;\n/* uniform int c; */\n"
      "uniform mediump sampler2D tex; uniform mat4 m;\nvoid f(in vec2 p) { float uniform_like; }",
      ShaderStage::Vertex);
  // The three are pos, tex and m. The two commented-out uniforms, the parameter of f and the local
  // whose name merely begins with uniform are passed over, and the words highp and mediump do not
  // end up as type or name.
  ASSERT_EQ(decls.size(), 3u);
  EXPECT_EQ(decls[0].name, "pos");
  EXPECT_EQ(decls[0].kind, DeclKind::Attribute);
  EXPECT_EQ(decls[1].kind, DeclKind::Sampler);
  EXPECT_EQ(decls[2].type, ParamType::MATRIX4X4);
}

TEST_F(Recording, ValuesAreTakenAtTheCall) {
  auto bmp = rt::New<BitmapData>(4, 4, true, int32_t(0xFFFFFFFFu));
  auto shader = rt::New<gputest::EngineShader>();
  auto alphas = floats({0.25, 0.25, 0.25, 0.25});
  shader->param("alpha")->value = alphas;
  shader->param("hasTransform")->value = array({true});
  DrawList list;
  quads(list, shader.get(), 1, bmp.get());
  // Changes after the calls alter nothing recorded.
  shader->param("hasTransform")->value = array({false});
  // Changes the vector in place instead of replacing it. A list that had kept only a reference to
  // the vector would now record 0.75.
  alphas->data.assign(4, 0.75);
  shader->input("bitmap")->filter = ShaderFilter::LINEAR;

  const FrameData& f = frame(list);
  ASSERT_EQ(f.records.size(), 1u);
  const DrawRecord& r = f.records[0];
  const ProgramSource& p = *r.program;
  // Both start at -1 so that a name absent from the program stops the test at the ASSERTs instead
  // of indexing with a bad offset.
  int hasTransform = -1, alphaOffset = -1;
  for (const auto& u : p.uniforms)
    if (u.name == "hasTransform") hasTransform = u.arenaOffset;
  for (const auto& a : p.attributes)
    if (a.name == "alpha") alphaOffset = a.streamOffset;
  ASSERT_GE(hasTransform, 0);
  // The first four floats of a vertex are position and texture coordinates, so an author attribute
  // cannot start before 4.
  ASSERT_GE(alphaOffset, 4);
  // Uniforms of all records lie in one array: uniformOffset is where this draw's block begins and
  // arenaOffset the place within it. A bool is stored as 1.0 or 0.0.
  EXPECT_EQ(f.uniforms[r.uniformOffset + size_t(hasTransform)], 1.0f);
  for (size_t v = 0; v < 4; ++v) EXPECT_EQ(vertexValue(f, r, v, size_t(alphaOffset)), 0.25f);
  EXPECT_EQ(r.filters[0], ShaderFilter::NEAREST);

  // An unset uniform records zeros, although another shader on the same
  // program set it: nothing leaks between shader objects.
  auto other = rt::New<gputest::WaveShader>();
  auto wave = rt::New<gputest::WaveShader>();
  ASSERT_EQ(other->program(), wave->program());
  // Only other gets values, and it is drawn first. If the shared program remembered them, they
  // would turn up in the second record, drawn by wave.
  other->param("uWaveAmplitude")->value = array({rt::Value(0.5)});
  other->param("effectType")->value = array({rt::Value(int32_t(3))});
  DrawList a, b;
  quads(a, other.get(), 1, bmp.get());
  quads(b, wave.get(), 1, bmp.get());
  renderer.beginFrame(100, 100);
  renderer.drawList(a);
  renderer.drawList(b);
  renderer.endFrame();
  const FrameData& g = backend.last;
  ASSERT_EQ(g.records.size(), 2u);
  for (const auto& u : wave->program()->uniforms) {
    // A negative offset means the uniform has no place in the array; converted to size_t it would
    // index far out of bounds.
    if (u.arenaOffset < 0) continue;
    const float theirs = g.uniforms[g.records[0].uniformOffset + size_t(u.arenaOffset)];
    const float ours = g.uniforms[g.records[1].uniformOffset + size_t(u.arenaOffset)];
    EXPECT_EQ(ours, 0.0f) << u.name;
    if (u.name == "uWaveAmplitude") {
      EXPECT_EQ(theirs, 0.5f);
    }
    if (u.name == "effectType") {
      // An int uniform is recorded as a float too, so 3 reads back as 3.0.
      EXPECT_EQ(theirs, 3.0f);
    }
  }
}

TEST_F(Recording, QuadsBecomeOneRecordWithMappedCornersAndTextureCoordinates) {
  auto bmp = rt::New<BitmapData>(32, 32, true, int32_t(0xFFFFFFFFu));
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  quads(list, shader.get(), 2000, bmp.get());
  const FrameData& f = frame(list);
  ASSERT_EQ(f.records.size(), 1u);
  // Four vertices and six indices a quad: 2000 quads give 8000 and 12000, all in one record.
  EXPECT_EQ(f.records[0].vertexCount, 8000u);
  EXPECT_EQ(f.records[0].indexCount, 12000u);
  EXPECT_TRUE(f.records[0].quads);

  // Rect (2, 4, 8, 16) on 32 x 32 under a 90 degree turn and a translation.
  DrawList turned;
  turned.beginShaderFill(shader.get());
  auto rects = floats({2, 4, 8, 16});
  auto t = floats({0, 1, -1, 0, 50, 60});
  turned.drawQuads(rects.get(), nullptr, t.get());
  const FrameData& g = frame(turned);
  ASSERT_EQ(g.records.size(), 1u);
  const DrawRecord& r = g.records[0];
  // The rectangle's origin selects texels but does not move the quad, whose corners start from (0,
  // 0). With a, b, c, d = 0, 1, -1, 0 the corner (8, 16) goes to x = -16 + 50 = 34 and y = 8 + 60
  // = 68; its texture coordinates are (2 + 8) / 32 and (4 + 16) / 32.
  const float expected[4][4] = {{50, 60, 2 / 32.f, 4 / 32.f},
                                {50, 68, 10 / 32.f, 4 / 32.f},
                                {34, 68, 10 / 32.f, 20 / 32.f},
                                {34, 60, 2 / 32.f, 20 / 32.f}};
  for (size_t v = 0; v < 4; ++v)
    for (size_t c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(vertexValue(g, r, v, c), expected[v][c]) << v << "," << c;
  EXPECT_EQ(r.textureSize[0], 32.0f);

  // The projection maps stage pixels, top-left origin, to clip space.
  const float* m = r.matrix;
  // Elements 12 and 13 are the translation and 0 and 5 the scales. Stage y grows downwards and
  // clip y upwards, so y = 100 must give -1.
  EXPECT_FLOAT_EQ(m[0] * 0 + m[12], -1);  // x = 0 -> left edge
  EXPECT_FLOAT_EQ(m[5] * 100 + m[13], -1);  // y = 100 -> bottom edge
}

TEST_F(Recording, BlendTableAndOverrides) {
  using F = BlendFactor;
  using E = BlendEquation;
  // Blending for premultiplied colour: the source is added as it is and the destination is scaled
  // by 1 - source alpha.
  const BlendState normal{F::One, F::OneMinusSrcAlpha, E::Add};
  // Indexed by the mode's number, so the order of the rows matters. Modes without an equation of
  // their own here are expected to blend as normal.
  const BlendState table[kBlendModeCount] = {
      {F::One, F::One, E::Add},  // ADD
      normal, {F::One, F::One, E::Min},  // ALPHA, DARKEN
      normal, normal, normal, normal, normal,  // DIFFERENCE, ERASE, HARDLIGHT, INVERT, LAYER
      {F::One, F::One, E::Max},                  // LIGHTEN
      {F::DstColor, F::OneMinusSrcAlpha, E::Add},  // MULTIPLY
      normal, normal,                              // NORMAL, OVERLAY
      {F::One, F::OneMinusSrcColor, E::Add},       // SCREEN
      normal,                                      // SHADER
      {F::One, F::One, E::ReverseSubtract},        // SUBTRACT
  };
  for (int32_t m = 0; m < kBlendModeCount; ++m) {
    EXPECT_EQ(blendStateFor(m), table[m]) << blendModeName(m);
    // Name and number must convert back to each other for each mode, so a mode added in one
    // direction only fails here.
    EXPECT_EQ(blendModeIndex(blendModeName(m)), m);
  }
  EXPECT_EQ(blendStateFor(kBlendNone), normal);
  EXPECT_EQ(blendModeIndex("subtract"), kBlendSubtract);

  auto bmp = rt::New<BitmapData>(2, 2, true, int32_t(0xFFFFFFFFu));
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  // The override is state of the list: it holds for the fills that follow until the next call. The
  // five records therefore read subtract, normal, then add three times, the last of them for a
  // solid fill rather than a shader fill.
  list.overrideBlendMode(kBlendSubtract);
  quads(list, shader.get(), 1, bmp.get());
  list.overrideBlendMode(kBlendNone);
  quads(list, shader.get(), 1, bmp.get());
  list.overrideBlendMode(kBlendAdd);
  quads(list, shader.get(), 1, bmp.get());
  quads(list, shader.get(), 1, bmp.get());  // a later fill keeps the override
  list.beginFill(0xFF0000, 1);
  list.drawRect(0, 0, 5, 5);
  const FrameData& f = frame(list);
  ASSERT_EQ(f.records.size(), 5u);
  EXPECT_EQ(f.records[0].blend.equation, E::ReverseSubtract);
  EXPECT_EQ(f.records[1].blend, normal);
  EXPECT_EQ(f.records[2].blendMode, kBlendAdd);
  EXPECT_EQ(f.records[3].blendMode, kBlendAdd);
  EXPECT_EQ(f.records[4].blendMode, kBlendAdd);

  // clear ends the override: the object's own mode applies again.
  list.clear();
  quads(list, shader.get(), 1, bmp.get());
  ObjectState screen;
  screen.blendMode = kBlendScreen;
  // The object's mode is screen, so a leftover add override would show up in the record.
  const FrameData& g = frame(list, screen);
  ASSERT_EQ(g.records.size(), 1u);
  EXPECT_EQ(g.records[0].blendMode, kBlendScreen);
}

TEST_F(Recording, ChainTransformsAlphaColourAndBlendConcatenate) {
  auto bmp = rt::New<BitmapData>(2, 2, true, int32_t(0xFFFFFFFFu));
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  quads(list, shader.get(), 1, bmp.get());
  list.beginFill(0x808080, 0.5);
  list.drawRect(0, 0, 1, 1);
  ObjectState parent;
  parent.matrix[4] = 10;
  parent.alpha = 0.5;
  parent.blendMode = kBlendMultiply;
  // Four multipliers for red, green, blue and alpha, then four offsets on a scale of 0 to 255.
  // This one halves red.
  const double tint[8] = {0.5, 1, 1, 1, 0, 0, 0, 0};
  parent.colorTransform = tint;
  ObjectState child;
  child.matrix[0] = 2;  // scale x by 2
  child.alpha = 0.5;
  const double offset[8] = {1, 1, 1, 1, 255, 0, 0, 0};
  child.colorTransform = offset;
  renderer.beginFrame(100, 100);
  renderer.pushObject(parent);
  renderer.pushObject(child);
  renderer.drawList(list);
  renderer.popObject();
  renderer.popObject();
  renderer.endFrame();
  const FrameData& f = backend.last;
  ASSERT_EQ(f.records.size(), 2u);
  const DrawRecord& r = f.records[0];
  // Alphas multiply along the chain: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(r.alpha, 0.25f);
  EXPECT_EQ(r.blendMode, kBlendMultiply);  // the child set none
  EXPECT_TRUE(r.hasColorTransform);
  EXPECT_FLOAT_EQ(r.colorMultiplier[0], 0.5f);
  // The child's transform is applied first and the parent's to its result: red offset 255 * 0.5 +
  // 0 = 127.5. The other order would leave 255.
  EXPECT_FLOAT_EQ(r.colorOffset[0], 127.5f);  // the child's offset, then the parent's multiplier
  // The child's scale of 2 times 2/100 clip units a pixel gives 0.04. The parent's shift of 10
  // pixels gives 0.2 - 1 = -0.8 for the translation below.
  EXPECT_FLOAT_EQ(r.matrix[0], 2 * 2.0f / 100);
  EXPECT_FLOAT_EQ(r.matrix[12], 10 * 2.0f / 100 - 1);
  // The solid fill takes the chain: red 128 * 0.5 + 127.5, alpha 0.5 * 0.25, premultiplied.
  const DrawRecord& s = f.records[1];
  EXPECT_EQ(s.program, &solidProgram());
  // Unlike the shader fill, which carries alpha and transform beside it in the record, a solid
  // fill has them worked into its colour. Green has multiplier 1 and offset 0, so it stays 128
  // before premultiplying.
  EXPECT_FLOAT_EQ(s.color[3], 0.125f);
  EXPECT_FLOAT_EQ(s.color[0], 191.5f / 255 * 0.125f);
  EXPECT_FLOAT_EQ(s.color[1], 128.0f / 255 * 0.125f);
}

TEST_F(Recording, TexturesUploadOncePerVersionAndDisposedBitmapsDrawNothing) {
  Traces traces;
  auto bmp = rt::New<BitmapData>(2, 2, true, int32_t(0x80FF8000u));
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  quads(list, shader.get(), 1, bmp.get());
  frame(list);
  frame(list);
  // Two frames, one upload: the second finds the texture current.
  ASSERT_EQ(backend.uploads.size(), 1u);
  EXPECT_TRUE(backend.uploads[0].created);
  // Writing a pixel makes the texture out of date. The next frame refreshes it under the same
  // handle, hence created is false the second time.
  bmp->setPixel32(0, 0, int32_t(0xFF000000u));
  frame(list);
  ASSERT_EQ(backend.uploads.size(), 2u);
  EXPECT_FALSE(backend.uploads[1].created);
  EXPECT_EQ(backend.uploads[1].handle, backend.uploads[0].handle);

  bmp->dispose();
  EXPECT_TRUE(frame(list).records.empty());
  EXPECT_TRUE(frame(list).records.empty());
  // Two frames with the disposed bitmap leave one line: it is reported once, not on each frame.
  EXPECT_EQ(traces.lines.size(), 1u);

  // Over the largest texture size: nothing either.
  backend.maxSize = 8;
  auto big = rt::New<BitmapData>(16, 2, true, int32_t(0xFFFFFFFFu));
  DrawList bigList;
  quads(bigList, shader.get(), 1, big.get());
  EXPECT_TRUE(frame(bigList).records.empty());
  EXPECT_EQ(traces.lines.size(), 2u);

  // A freed bitmap's texture goes at the next frame.
  uint32_t handle = backend.uploads[0].handle;
  // The list, the shader's input and the local variable each keep the bitmap alive. All three must
  // let go before it is freed, and only the frame after that deletes the texture.
  list.clear();
  shader->input("bitmap")->input = nullptr;
  bmp = nullptr;
  frame(list);
  ASSERT_EQ(backend.deleted.size(), 1u);
  EXPECT_EQ(backend.deleted[0], handle);
}

// A decoded bitmap's own pixels go once its texture holds them; it keeps
// drawing from that texture, and a renderer without it uploads the same
// pixels again.
TEST_F(Recording, DecodedBitmapsLetTheirPixelsGoOnceUploaded) {
  // The path is relative, so the test depends on the directory it is run from.
  std::ifstream in("tests/platform/bitmap/data/rgba4x4.png", std::ios::binary);
  const std::vector<uint8_t> png(std::istreambuf_iterator<char>(in), {});
  auto bmp = BitmapData::decode(png, nullptr);
  ASSERT_TRUE(bmp);
  // The decode holds the upload form only: the pixels as read come from a
  // second decode, read at once.
  auto read = BitmapData::decode(png, nullptr);
  ASSERT_TRUE(read);
  // Copies the 16 pixels of the 4 by 4 image, to compare later with what the first bitmap gives
  // back after its pixels have been released.
  const std::vector<uint32_t> want(read->pixels(), read->pixels() + 16);
  EXPECT_EQ(bmp->textureView().pixels, nullptr);
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  quads(list, shader.get(), 1, bmp.get());
  EXPECT_EQ(frame(list).records.size(), 1u);
  EXPECT_TRUE(bmp->released());
  // Nothing but the texture is left to draw from now, and the upload count below stays at 1.
  EXPECT_EQ(frame(list).records.size(), 1u);
  EXPECT_EQ(backend.uploads.size(), 1u);

  // A second back end has no texture for this bitmap, so the released pixels have to be made
  // available again for one upload. Afterwards they are released once more.
  RecordingBackend other;
  Renderer second{other};
  second.beginFrame(100, 100);
  second.pushObject({});
  second.drawList(list);
  second.popObject();
  second.endFrame();
  ASSERT_EQ(other.uploads.size(), 1u);
  EXPECT_EQ(other.last.records.size(), 1u);
  EXPECT_TRUE(bmp->released());

  // Read, the pixels are the decoded ones and stay.
  EXPECT_EQ(std::vector<uint32_t>(bmp->pixels(), bmp->pixels() + 16), want);
  frame(list);
  // Once read, they survive further frames, and since nothing was changed the texture is not
  // uploaded again.
  EXPECT_FALSE(bmp->released());
  EXPECT_EQ(backend.uploads.size(), 1u);
}

TEST(Premultiply, RoundsToNearest) {
  RecordingBackend backend;
  // A back end that keeps only the bytes handed over for a new texture, to check them exactly.
  struct Capture : RenderBackend {
    std::vector<uint8_t> bytes;
    // Zero must not act as a limit here: the 3 by 1 bitmap is still expected to be uploaded.
    int32_t maxTextureSize() const override { return 0; }
    uint32_t createTexture(int32_t w, int32_t h, const uint8_t* rgba) override {
      // Copied out, because the buffer belongs to the caller.
      bytes.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
      return 1;
    }
    void updateTexture(uint32_t, int32_t, int32_t, const uint8_t*) override {}
    void deleteTexture(uint32_t) override {}
    void submit(const FrameData&) override {}
  } capture;
  Renderer r(capture);
  auto bmp = rt::New<BitmapData>(3, 1, true, int32_t(0u));
  // Pixels go in as ARGB and come out as RGBA bytes: 0x80FF0001 has alpha 128, red 255, green 0
  // and blue 1, and becomes 128, 0, 1, 128.
  bmp->setPixel32(0, 0, int32_t(0x80FF0001u));
  bmp->setPixel32(1, 0, 0x00FFFFFF);
  bmp->setPixel32(2, 0, int32_t(0xFF7F3F1Fu));
  r.beginFrame(10, 10);
  r.drawBitmap(bmp.get(), false);
  r.endFrame();
  // 255 * 128 / 255 = 128; 1 * 128 / 255 = 0.502 -> 1; alpha 0 clears; alpha 255 exact.
  const std::vector<uint8_t> expected = {128, 0, 1, 128, 0, 0, 0, 0, 0x7F, 0x3F, 0x1F, 255};
  EXPECT_EQ(capture.bytes, expected);
}

TEST_F(Recording, ScrollRectanglesClipByScissorOrStencil) {
  auto bmp = rt::New<BitmapData>(2, 2, true, int32_t(0xFFFFFFFFu));
  auto shader = rt::New<gputest::EngineShader>();
  DrawList list;
  quads(list, shader.get(), 1, bmp.get());

  // Axis-aligned: a scissor in stage pixels, edges rounded half up; the
  // content shifts by minus the rectangle's origin.
  ObjectState clip;
  // The clip starts at the object's position, 10.5 and 20.25, and not at the scroll rectangle's
  // own x and y; those only shift the content.
  clip.matrix[4] = 10.5, clip.matrix[5] = 20.25;
  clip.hasScrollRect = true;
  clip.scrollRect[0] = 5, clip.scrollRect[1] = 6, clip.scrollRect[2] = 30.5, clip.scrollRect[3] = 40;
  ObjectState inner;
  inner.matrix[4] = 20;
  inner.hasScrollRect = true;
  inner.scrollRect[2] = 100, inner.scrollRect[3] = 10;
  renderer.beginFrame(200, 200);
  renderer.pushObject(clip);
  renderer.drawList(list);
  renderer.pushObject(inner);
  renderer.drawList(list);
  renderer.popObject();
  renderer.popObject();
  renderer.drawList(list);
  renderer.endFrame();
  const FrameData& f = backend.last;
  ASSERT_EQ(f.records.size(), 3u);
  // Both edges are rounded and the size is their difference: 10.5 to 41 becomes 11 to 41, so 30
  // wide, and 20.25 to 60.25 becomes 20 to 60, so 40 high. Rounding the width of 30.5 by itself
  // would give 31.
  EXPECT_EQ(f.records[0].clip, (Clip{true, 11, 20, 30, 40, 0}));  // 10.5..41 x 20.25..60.25
  EXPECT_FLOAT_EQ(f.records[0].matrix[12], (10.5f - 5) * 2 / 200 - 1);
  // Nested: inner spans x 10.5 + 20 - 5 = 25.5 .. 125.5 and y 14.25 .. 24.25, cut by the outer.
  EXPECT_EQ(f.records[1].clip, (Clip{true, 26, 20, 15, 4, 0}));
  EXPECT_FALSE(f.records[2].clip.scissor);

  // Rotated by 45 degrees: stencil records around the subtree, nested depth.
  const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
  // A scissor can only be an upright rectangle, so a turned one needs the stencil. turnedInner is
  // a copy and keeps the 50 by 50 scroll rectangle, which makes two nested stencil clips.
  ObjectState turned;
  turned.matrix[0] = c, turned.matrix[1] = s, turned.matrix[2] = -s, turned.matrix[3] = c;
  turned.matrix[4] = 100, turned.matrix[5] = 100;
  turned.hasScrollRect = true;
  turned.scrollRect[2] = 50, turned.scrollRect[3] = 50;
  ObjectState turnedInner = turned;  // 45 + 30 degrees: still not axis-aligned
  const double c2 = std::cos(M_PI / 6), s2 = std::sin(M_PI / 6);
  turnedInner.matrix[0] = c2, turnedInner.matrix[1] = s2, turnedInner.matrix[2] = -s2, turnedInner.matrix[3] = c2;
  turnedInner.matrix[4] = turnedInner.matrix[5] = 0;
  renderer.beginFrame(200, 200);
  renderer.pushObject(turned);
  renderer.drawList(list);
  renderer.pushObject(turnedInner);
  renderer.drawList(list);
  renderer.popObject();
  renderer.popObject();
  renderer.drawList(list);
  renderer.endFrame();
  const FrameData& g = backend.last;
  std::vector<std::pair<RecordKind, int>> kinds;
  for (const auto& r : g.records) kinds.emplace_back(r.kind, r.clip.stencilDepth);
  // A push carries the depth before it and a pop the depth it returns to, so matching pairs have
  // equal numbers: 0 and 0 outside, 1 and 1 inside. Draws carry the depth they have to lie within.
  const std::vector<std::pair<RecordKind, int>> expected = {
      {RecordKind::StencilPush, 0}, {RecordKind::Draw, 1}, {RecordKind::StencilPush, 1}, {RecordKind::Draw, 2},
      {RecordKind::StencilPop, 1},  {RecordKind::StencilPop, 0}, {RecordKind::Draw, 0}};
  EXPECT_EQ(kinds, expected);
  // The clip quad is the rectangle in the object's local space.
  const DrawRecord& push = g.records[0];
  EXPECT_EQ(push.vertexCount, 4u);
  // Vertex 2 is the corner opposite the origin. It is stored unrotated as (50, 50), so the turn
  // has to come from the record's matrix.
  EXPECT_EQ(vertexValue(g, push, 2, 0), 50.0f);
  EXPECT_EQ(vertexValue(g, push, 2, 1), 50.0f);
}

// Attribute arrays a draw leaves unset at the end of the vertex are left out
// of its vertices (the back end reads their defaults as constants); one set
// array keeps everything before it in place.
TEST_F(Recording, UnsetAttributesAtTheVertexEndAreLeftOut) {
  auto filled = [](size_t n, double v) {
    auto out = rt::New<FloatVector>();
    out->data.assign(n, v);
    return out;
  };
  auto bmp = rt::New<BitmapData>(2, 2, true, int32_t(0xFFFFFFFFu));
  auto plain = rt::New<gputest::EngineShader>();
  auto offsets = rt::New<gputest::EngineShader>();
  auto multipliers = rt::New<gputest::EngineShader>();
  for (auto* s : {plain.get(), offsets.get(), multipliers.get()})
    s->param("alpha")->value = floats({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  // Two quads have 8 vertices and the attribute four components, hence 32 values.
  offsets->param("colorOffset")->value = filled(32, 10.0);
  multipliers->param("colorMultiplier")->value = filled(32, 0.25);
  DrawList list;
  quads(list, plain.get(), 2, bmp.get());
  quads(list, offsets.get(), 2, bmp.get());
  quads(list, multipliers.get(), 2, bmp.get());
  const FrameData& f = frame(list);
  ASSERT_EQ(f.records.size(), 3u);
  const ProgramSource& p = *f.records[0].program;
  int alpha = -1, mult = -1, offset = -1;
  for (const auto& a : p.attributes) {
    if (a.name == "alpha") alpha = a.streamOffset;
    if (a.name == "colorMultiplier") mult = a.streamOffset;
    if (a.name == "colorOffset") offset = a.streamOffset;
  }
  // Fixes the layout the strides below rely on: alpha is one float at 4, colorMultiplier four from
  // 5, colorOffset four from 9.
  ASSERT_TRUE(alpha == 4 && mult == 5 && offset == 9) << alpha << " " << mult << " " << offset;
  // With only alpha set the vertex ends right after it, at 5. Setting colorMultiplier extends it
  // to 9, and setting colorOffset, the last one, brings the full stride.
  EXPECT_EQ(f.records[0].stride, 5u);
  EXPECT_EQ(f.records[1].stride, uint32_t(p.stride));
  EXPECT_EQ(f.records[2].stride, 9u);
  for (size_t v = 0; v < 8; ++v) {
    EXPECT_EQ(vertexValue(f, f.records[0], v, size_t(alpha)), 0.5f) << v;
    // colorMultiplier is unset in this draw but lies before colorOffset, which is set, so it keeps
    // its place and is filled with the default (0, 0, 0, 1).
    EXPECT_EQ(vertexValue(f, f.records[1], v, size_t(mult)), 0.0f) << v;
    EXPECT_EQ(vertexValue(f, f.records[1], v, size_t(mult) + 3), 1.0f) << v;
    EXPECT_EQ(vertexValue(f, f.records[1], v, size_t(offset)), 10.0f) << v;
    EXPECT_EQ(vertexValue(f, f.records[2], v, size_t(mult)), 0.25f) << v;
  }
  EXPECT_EQ(vertexValue(f, f.records[0], 1, 0), 1.0f);  // the second corner follows at once
}

TEST_F(Recording, ShortAttributeArraysReadZerosPastTheirEnd) {
  Traces traces;
  auto bmp = rt::New<BitmapData>(2, 2, true, int32_t(0xFFFFFFFFu));
  auto shader = rt::New<gputest::EngineShader>();
  shader->param("alpha")->value = floats({0.5, 0.5, 0.5, 0.5, 0.5});  // 5 of 8 vertices
  // Two values for an attribute of four components: vertex 0 reads (0.5, 0.5, 0, 1), and the
  // vertices after it read (0, 0, 0, 1).
  shader->param("colorMultiplier")->value = array({rt::Value(0.5), rt::Value(0.5)});
  DrawList list;
  quads(list, shader.get(), 2, bmp.get());
  const FrameData& f = frame(list);
  ASSERT_EQ(f.records.size(), 1u);
  const DrawRecord& r = f.records[0];
  int alpha = -1, mult = -1;
  for (const auto& a : r.program->attributes) {
    if (a.name == "alpha") alpha = a.streamOffset;
    if (a.name == "colorMultiplier") mult = a.streamOffset;
  }
  for (size_t v = 0; v < 8; ++v) EXPECT_EQ(vertexValue(f, r, v, size_t(alpha)), v < 5 ? 0.5f : 0.0f) << v;
  EXPECT_EQ(vertexValue(f, r, 0, size_t(mult)), 0.5f);
  EXPECT_EQ(vertexValue(f, r, 0, size_t(mult) + 2), 0.0f);
  EXPECT_EQ(vertexValue(f, r, 0, size_t(mult) + 3), 1.0f);  // a vec4 past the end reads (0, 0, 0, 1)
  EXPECT_EQ(vertexValue(f, r, 3, size_t(mult) + 3), 1.0f);
  // One diagnostic, not one per frame or per draw.
  EXPECT_EQ(traces.lines.size(), 1u);
  DrawList again;
  quads(again, shader.get(), 2, bmp.get());
  frame(again);
  EXPECT_EQ(traces.lines.size(), 1u);
}

TEST_F(Recording, TrianglesAreOneDrawOfTheBitmapProgram) {
  Traces traces;
  auto bmp = rt::New<BitmapData>(4, 4, true, int32_t(0xFFFFFFFFu));
  DrawList list;
  // The two flags show in the record below as repeat and as linear filtering.
  list.beginBitmapFill(bmp.get(), true, true);
  auto v = floats({0, 0, 10, 0, 10, 10, 0, 10});
  auto uv = floats({0, 0, 1, 0, 1, 1, 0, 1});
  auto ix = rt::New<IntVector>();
  // Only the triangle that uses index 9 is dropped, with one diagnostic. The other two stay, which
  // gives the 6 indices checked below.
  ix->data = {0, 1, 2, 2, 3, 0, 0, 1, 9};  // the last triangle names a missing vertex
  list.drawTriangles(v.get(), ix.get(), uv.get());
  list.endFill();
  list.drawTriangles(v.get(), ix.get(), uv.get());  // no fill: nothing
  const FrameData& f = frame(list);
  ASSERT_EQ(f.records.size(), 1u);
  const DrawRecord& r = f.records[0];
  EXPECT_EQ(r.program, &bitmapProgram());
  EXPECT_FALSE(r.quads);
  EXPECT_EQ(r.indexCount, 6u);
  EXPECT_TRUE(r.repeat);
  EXPECT_EQ(r.filters[0], ShaderFilter::LINEAR);
  EXPECT_EQ(vertexValue(f, r, 2, 2), 1.0f);
  EXPECT_EQ(traces.lines.size(), 1u);
}

// Which records are marked to cover without blending: the kit's bitmap
// program and solid fills by what they compute, shader fills only by their
// shader's declaration for the draw, and never through the chain's alpha
// below 1, a colour transform or a blend mode other than normal.
TEST_F(Recording, OpaqueRecordsAreTheOnesWhoseEveryFragmentHasAlphaOne) {
  auto opaque = rt::New<BitmapData>(4, 4, true, int32_t(0xFF204060u));
  auto nearly = rt::New<BitmapData>(4, 4, true, int32_t(0xFF204060u));
  // One texel with alpha 254 in 255 is the smallest departure from opaque, and enough to lose the
  // mark.
  nearly->setPixel32(3, 3, int32_t(0xFE204060u));
  auto declared = rt::New<gputest::EngineShader>();
  declared->outputAlphaIsTextureAlpha = true;
  auto undeclared = rt::New<gputest::EngineShader>();
  auto twoInputs = rt::New<Shader>();
  twoInputs->glVertexSource = graphicsVertexSource();
  twoInputs->glFragmentSource =
      "varying vec2 stagekit_TextureCoordv;\nuniform sampler2D bitmap;\nuniform sampler2D mask;\n"
      "void main(void) {\n  gl_FragColor = texture2D(bitmap, stagekit_TextureCoordv) * "
      "texture2D(mask, stagekit_TextureCoordv).a;\n}\n";
  twoInputs->initShader();
  // The mask is opaque as well, so each fragment would in fact have alpha 1. The record must stay
  // unmarked even so, because the declaration is not accepted for a shader with two textures.
  twoInputs->input("mask")->input = rt::Ref<rt::Object>(opaque.get());
  twoInputs->outputAlphaIsTextureAlpha = true;

  using Fill = std::function<void(DrawList&)>;
  // The returned function holds plain pointers, so the shaders and bitmaps above have to outlive
  // the rows that call it.
  auto shaderQuads = [](Shader* s, BitmapData* b) -> Fill {
    return [s, b](DrawList& l) { quads(l, s, 1, b); };
  };
  auto solid = [](double alpha) -> Fill {
    return [alpha](DrawList& l) {
      l.beginFill(0x336699, alpha);
      l.drawRect(0, 0, 10, 10);
    };
  };
  const double tint[8] = {0.5, 1, 1, 1, 0, 0, 0, 0};
  ObjectState faded, tinted, added, multiplied;
  faded.alpha = 0.99;
  tinted.colorTransform = tint;
  added.blendMode = kBlendAdd;
  multiplied.blendMode = kBlendMultiply;
  // A row sets either fill or stageBitmap, and the loop below picks the drawing call by which one
  // is there.
  struct Row {
    const char* what;
    Fill fill;                // or:
    BitmapData* stageBitmap;  // drawn with drawBitmap
    ObjectState chain;
    bool opaque;
  };
  // Each row expecting false differs from one expecting true in a single respect, so a failing row
  // names the condition that broke.
  const Row rows[] = {
      {"declared shader, opaque texture", shaderQuads(declared.get(), opaque.get()), nullptr, {}, true},
      {"declared shader, one texel 254", shaderQuads(declared.get(), nearly.get()), nullptr, {}, false},
      {"undeclared shader", shaderQuads(undeclared.get(), opaque.get()), nullptr, {}, false},
      {"declared shader of two inputs", shaderQuads(twoInputs.get(), opaque.get()), nullptr, {}, false},
      {"declared shader under chain alpha 0.99", shaderQuads(declared.get(), opaque.get()), nullptr, faded, false},
      {"declared shader under ADD", shaderQuads(declared.get(), opaque.get()), nullptr, added, false},
      {"solid alpha 1", solid(1), nullptr, {}, true},
      {"solid alpha 0.5", solid(0.5), nullptr, {}, false},
      {"solid under a colour transform", solid(1), nullptr, tinted, false},
      {"solid under MULTIPLY", solid(1), nullptr, multiplied, false},
      {"stage bitmap, opaque", nullptr, opaque.get(), {}, true},
      {"stage bitmap, one texel 254", nullptr, nearly.get(), {}, false},
      {"stage bitmap under chain alpha 0.99", nullptr, opaque.get(), faded, false},
  };
  for (const Row& r : rows) {
    DrawList list;
    if (r.fill) r.fill(list);
    renderer.beginFrame(100, 100);
    renderer.pushObject(r.chain);
    if (r.stageBitmap) renderer.drawBitmap(r.stageBitmap, false);
    else renderer.drawList(list);
    renderer.popObject();
    renderer.endFrame();
    // An ASSERT, because the next line reads records[0], which must not be touched if nothing was
    // drawn.
    ASSERT_EQ(backend.last.records.size(), 1u) << r.what;
    EXPECT_EQ(backend.last.records[0].opaque, r.opaque) << r.what;
  }

  // Shader triangles: the declaration speaks of quads only.
  DrawList triangles;
  triangles.beginShaderFill(declared.get());
  auto v = floats({0, 0, 10, 0, 10, 10});
  // No index array, so the three vertices form one triangle in order. The positions serve as
  // texture coordinates too, since only the mark matters here.
  triangles.drawTriangles(v.get(), nullptr, v.get());
  ASSERT_EQ(frame(triangles).records.size(), 1u);
  EXPECT_FALSE(backend.last.records[0].opaque);

  // The texture's answer follows its last upload.
  EXPECT_TRUE(renderer.textureOpaque(opaque.get()));
  EXPECT_FALSE(renderer.textureOpaque(nearly.get()));
  // Makes one texel transparent. The answer changes with the upload in the next frame, not at this
  // call.
  opaque->setPixel32(0, 0, 0);
  DrawList again;
  quads(again, declared.get(), 1, opaque.get());
  EXPECT_FALSE(frame(again).records[0].opaque);
  EXPECT_FALSE(renderer.textureOpaque(opaque.get()));
  opaque->setPixel32(0, 0, int32_t(0xFF000000u));
  // The list again is reused without recording it anew: it refers to the bitmap, so the changed
  // pixels are uploaded and the mark returns, although shader values were fixed when recorded.
  EXPECT_TRUE(frame(again).records[0].opaque);
}
